#pragma once

#include <nlohmann/json.hpp>

#include <chrono>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/database/account_snapshots_table.h"
#include "app/database/holding_snapshots_table.h"
#include "app/models/account.h"
#include "app/models/investment_holding.h"
#include "app/models/transaction.h"
#include "app/services/cloud/sync_fallback_results.h"
#include "app/services/cloud/sync_full_state_result.h"
#include "app/services/cloud/sync_status.h"
#include "platform/async/stream.h"
#include "platform/async/task.h"

namespace vandrelle {

// Cloud sync of the ledger with the backend, as the signed-in user
// (BackendClient::rest()).
//
// The per-table copy moves five tables (accounts, holdings, account
// snapshots, holding snapshots, transactions) row by row when the exchange of
// the full-state document fails, and for a ledger too large for one document:
// first the pull, then the push. Only the sync engine calls it. The remote
// tables never lose a row; a deletion reaches the other devices through the
// change journal of a ledger kept table by table. Budgets, series, goals,
// links, prices and preferences travel only in the document.
//
// Remote rows carry `user_id` and one column per local column under its SQL
// name; the row builders and readers below are that form.
//
// Threads: the operations may be called from any thread; their work runs on
// the sync executor (sync_executor.h), which waits for each request and each
// ledger write in turn. Builders and readers are pure, any thread.
class SyncService {
 public:
  SyncService() = delete;

  // Per-table fallback, and the whole copy of a ledger kept table by table.
  // What this device knows of the remote rows is kept beside the store
  // (sync_row_marks.h): each row's mark as the backend last acknowledged or
  // gave it.
  //
  // The pull reads which rows the sync row's change journal names since
  // this device last read it (sync_pull_plan.h): nothing when the row has
  // not moved, only the named rows while this device still holds the last
  // write it saw, every row otherwise, and every row when the sync row holds
  // a document. The rows read are mapped first: a value of the wrong type
  // fails the pull naming table, row id and column, and nothing is written.
  // Then, each step finished before the next, through the ledger
  // operations: the accounts whose id the store lacks (each with its
  // "manual" snapshot of the current month); the holdings whose id the store
  // lacks and whose account is stored or was pulled (each with its "manual"
  // snapshot); the new account snapshots, one write per account; the new
  // holding snapshots, one write per holding; the new transactions in one
  // write. While the ledger is kept table by table, a remote transaction
  // changed since it was marked replaces the local one when that one is
  // still as marked (a row changed on both sides keeps this device's, which
  // the push then sends), and an announced deletion deletes the local row
  // when it is still as marked. A row deleted here (marked, or held by the
  // document last agreed, sync_ancestor.h) is not added back. A row with an
  // empty id (or empty owner or month for snapshots, empty account for
  // holdings) is skipped. A failed request or write ends the pull at once;
  // what was written before stays. Gives the numbers of remote rows read, or
  // of those marked when it read only the named rows or none.
  static Task<SyncPullResult> pullFromCloud(const std::string& userId);
  // Sends the local rows whose remote form differs from its mark: the store
  // computes per-bucket fingerprints of the five tables first
  // (sync_table_fingerprints.h), and only the tables, and of the
  // transactions only the buckets, that changed since the last complete push
  // are read and their rows built (a number that is not finite fails the
  // push before any request). A marked row the store lacks becomes a
  // deletion. Each account alone (name order); holdings (name order),
  // account snapshots, holding snapshots (store order) and transactions
  // (newest first) in chunks of kUpsertChunkRows, each chunk marked once the
  // backend acknowledged it. While the ledger is kept table by table the
  // rows sent and deleted are then named in the change journal
  // (sync_change_announcement.h). A failed request ends the push with its
  // error; what was acknowledged before it is not sent again, and what was
  // not is. Gives the numbers of local rows.
  static Task<SyncPushResult> pushToCloud(const std::string& userId);
  // Every row of the remote `table` that belongs to `userId`, in pages of
  // kPageRows ordered by id: a page shorter than a full one (an empty one
  // included) ends the read.
  static Task<std::vector<nlohmann::json>> fetchAllRows(const std::string& table, const std::string& userId);

  // Row builders: the remote row of a local record (sync_row_builders.cpp).
  // Each throws std::invalid_argument naming table, row id and column for a
  // number that is not finite.
  static nlohmann::json accountToCloudRow(const Account& account, const std::string& userId);
  static nlohmann::json holdingToCloudRow(const InvestmentHolding& holding, const std::string& userId);
  static nlohmann::json transactionToCloudRow(const Transaction& transaction, const std::string& userId);
  static nlohmann::json accountSnapshotToCloudRow(const DriftAccountSnapshot& row, const std::string& userId);
  static nlohmann::json holdingSnapshotToCloudRow(const DriftHoldingSnapshot& row, const std::string& userId);

  // Row readers: the local record of a remote row (sync_row_readers.cpp),
  // missing values (absent or null) taking the defaults of the remote form.
  // Each throws CloudRowError (cloud_row_fields.h) for a number column that
  // holds another type.
  static Account accountFromCloudRow(const nlohmann::json& row);
  // The appreciation period is not sent, so a pulled holding's is "annual".
  static InvestmentHolding holdingFromCloudRow(const nlohmann::json& row);
  // A missing or unreadable date is the current local time.
  static Transaction transactionFromCloudRow(const nlohmann::json& row);
  // Every column present.
  static AccountSnapshotsCompanion accountSnapshotCompanionFromCloudRow(const nlohmann::json& row);
  static HoldingSnapshotsCompanion holdingSnapshotCompanionFromCloudRow(const nlohmann::json& row);

  // Sync engine: the loop, its runs and their status.
  //
  // A run keeps one copy of the whole store, the full-state document, in the
  // signed-in user's row of `user_sync_state`, and decides by the local and
  // remote content hashes and the agreed state stored for the user whether to
  // push the local document, to replace the local store with the remote
  // one, or, when both changed, to merge them row by row against the agreed
  // document (sync_exchange_decision.h, sync_document_merge.h). When that exchange fails for want of an
  // answer or with a refusal, the per-table pull and push above run instead.
  //
  // Threads: the loop, the runs' state, the timer and the status belong to
  // the main loop, and so do every member below unless it says otherwise.
  // The export and the import are store jobs; the document is hashed on the
  // sync executor, and decoded only by the import.

  static constexpr std::chrono::seconds kSyncPeriod{300};
  // The status text of a backend without the sync tables.
  static constexpr char kSchemaUnavailableText[] = "Cloud schema not available";
  // The status text of a session that the backend now holds to a second
  // factor (one was enrolled on another device since it began).
  static constexpr char kSecondFactorText[] = "Enter your two-factor code to keep syncing this account";

  // Does nothing without a configured backend or once the tables were found
  // missing. Otherwise emits the status with the paused flag and the schema
  // state, replaces the loop's timer by one that starts a run every
  // kSyncPeriod, and starts one run at once; none of them is waited for.
  static void startSyncLoop();
  // A run for the session that a sign-in, a registration or an account link
  // has just given, without waiting for the loop's next tick: at once, or,
  // while a run is in progress, right after it. Not waited for; its outcome
  // is in the status.
  static void syncAfterSignIn();
  // One run. Completes at once, emitting nothing, without a session or once
  // the tables were found missing; while another run is in progress it
  // completes with that run. While the session awaits its second factor it
  // sends nothing and emits, at every run, the status that says so
  // (`awaitsSecondFactor`, kSecondFactorText), and so does a run whose tables refuse the session
  // when the session, refreshed, shows a factor verified since it began.
  // Paused (the preference `sync_paused` is "true"): emits the paused status
  // and sends nothing. A run that fails on the probe for any reason but
  // missing tables changes no status and fails with that error; every other
  // outcome is in the status and the run completes.
  static Task<void> performSync();
  // Signed in with a password at aal1 while the user has a verified factor:
  // the tables refuse the session until the code is verified.
  static bool sessionAwaitsSecondFactor();
  // The current status, and every status emitted later (a new listener
  // first receives the current one).
  static const SyncStatus& status();
  static Stream<SyncStatus> statusStream();
  static void emitStatus(SyncStatus status);
  static bool isPaused();
  static bool isSyncRunning();
  static bool cloudSchemaUnavailable();

  // The full-state exchange for `userId` (sync_full_state.cpp), on the sync
  // executor. Before it replaces a side that holds unagreed data it keeps
  // that side's document (sync_safety_copies.h); the result names the copy
  // and whether the other device's changes were merged. Once both sides
  // agree, the agreed document is kept beside the store (sync_ancestor.h).
  // Gives none when a pull or a merge found
  // a write committed to the store since the export: nothing was replaced,
  // and the next run decides. Fails with what failed (a copy that could not
  // be written included); a failed import has changed nothing. A store whose
  // document is too large for one request, and a user whose copy is kept
  // table by table, fail it with SyncGoesTableByTable (sync_request_limit.h)
  // before any document is written, and the run copies table by table.
  static Task<std::optional<SyncFullStateResult>> syncFullState(const std::string& userId);
  // Upserts the user's row of `user_sync_state` with the document, its hash
  // and the local time as `updated_at`. Copies the text on the calling
  // thread: background code only.
  static Task<void> upsertFullState(const std::string& userId, std::shared_ptr<const std::string> payload,
                                    const std::string& hash);
  // 32-bit FNV-1a of the UTF-8 bytes: 8 lower-case hexadecimal digits. Any thread.
  static std::string hashPayload(std::string_view text);
  // True once the remote tables answered, false when they are missing (the
  // engine then stops for the rest of the process, see below); fails with
  // any other error of the probe. Probes once per process.
  static Task<bool> ensureCloudSchemaReady();
  // Marks the tables missing for the rest of the process, stops the loop and
  // emits the status that says so.
  static void markCloudSchemaMissing();
  // Whether `error` says the backend lacks a table: a RestError whose code
  // is "PGRST205" in any case, or whose message holds "could not find the
  // table" or "schema cache" in any case. Any thread.
  static bool isMissingCloudSchemaError(std::exception_ptr error);

  // The loop's live timers (0 or 1), and a fresh engine as at process start.
  static int loopTimerCountForTesting();
  static void resetForTesting();
};

}  // namespace vandrelle
