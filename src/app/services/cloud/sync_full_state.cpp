#include "app/services/cloud/sync_service.h"

#include "app/services/cloud/sync_agreement.h"
#include "app/services/cloud/sync_document_counts.h"
#include "app/services/cloud/sync_exchange_decision.h"
#include "app/services/cloud/sync_executor.h"
#include "app/services/cloud/sync_local_document.h"
#include "app/services/cloud/sync_refused_copy.h"
#include "app/services/cloud/sync_remote_row.h"
#include "app/services/cloud/sync_safety_copies.h"
#include "app/services/ledger/database_service.h"

namespace vandrelle {
namespace {

// One exchange: the local side as exported, the agreed state, and the
// remote row's head (none when there is no row).
struct ExchangeSides {
  const std::string& userId;
  const LocalSyncDocument& local;
  const SyncAgreement& agreed;
  const std::optional<RemoteSyncRowHead>& remote;
};

// One document stands for both sides once they hold the same.
SyncFullStateResult bothSides(SyncDocumentCounts counts) {
  return SyncFullStateResult{.localAccounts = counts.accounts,
                             .localTransactions = counts.transactions,
                             .remoteAccounts = counts.accounts,
                             .remoteTransactions = counts.transactions};
}

// After a committed import the store holds exactly the document's rows.
SyncDocumentCounts storedCounts() {
  return DatabaseService::database().run([](SqlSession& session) { return countStoredDocumentRows(session); }).wait();
}

// A remote copy that holds unagreed data is fetched and kept before the
// upsert replaces it; a row whose payload turns out missing holds nothing.
void keepRemoteCopy(const ExchangeSides& sides) {
  if (!sides.remote || !holdsUnagreedData(sides.remote->payloadHash, sides.agreed.baseHash)) return;
  if (const auto payload = fetchRemoteSyncPayload(sides.userId)) keepSyncSafetyCopy(kCloudSyncCopyKind, *payload);
}

SyncFullStateResult push(const ExchangeSides& sides) {
  keepRemoteCopy(sides);
  SyncService::upsertFullState(sides.userId, sides.local.text, sides.local.hash).wait();
  storeSyncAgreement(sides.userId, sides.local.hash, Clock::now());
  return bothSides(sides.local.counts);
}

void keepLocalCopy(const ExchangeSides& sides) {
  if (sides.local.holdsRows && holdsUnagreedData(sides.local.hash, sides.agreed.baseHash))
    keepSyncSafetyCopy(kLocalSyncCopyKind, *sides.local.text);
}

// A row whose payload turns out missing counts as no row: the local store
// is pushed over it. The import replaces the store only while nothing was
// committed since the export, so the copy holds exactly what it replaces;
// otherwise nothing moves and the next run decides.
std::optional<SyncFullStateResult> pull(const ExchangeSides& sides) {
  auto payload = fetchRemoteSyncPayload(sides.userId);
  if (!payload) return push({sides.userId, sides.local, sides.agreed, std::nullopt});
  keepLocalCopy(sides);
  bool imported = false;
  try {
    imported = replaceLocalSyncDocument(std::move(*payload), sides.local);
  } catch (const std::exception& refused) {
    throw refusedCloudCopy(refused.what());
  }
  if (!imported) return std::nullopt;
  // After the import's own preference writes, so these prevail.
  storeSyncAgreement(sides.userId, sides.remote->payloadHash, sides.remote->updatedAt);
  return bothSides(storedCounts());
}

std::optional<SyncFullStateResult> exchange(const std::string& userId) {
  const auto local = exportLocalSyncDocument();
  const auto agreed = readSyncAgreement(userId);
  const auto remote = readRemoteSyncRowHead(userId);
  const ExchangeSides sides{userId, local, agreed, remote};
  if (!remote) return push(sides);
  const auto move = decideSyncMove(SyncExchangeSides{.base = agreed.baseHash,
                                                     .lastStamp = agreed.lastStamp,
                                                     .localHash = local.hash,
                                                     .remoteHash = remote->payloadHash,
                                                     .remoteUpdatedAt = remote->updatedAt});
  switch (move) {
    case SyncMove::nothing:
      storeSyncAgreement(userId, local.hash, remote->updatedAt);
      return bothSides(local.counts);
    case SyncMove::pull:
      return pull(sides);
    case SyncMove::push:
      break;
  }
  return push(sides);
}

}  // namespace

Task<std::optional<SyncFullStateResult>> SyncService::syncFullState(const std::string& userId) {
  return syncExecutor().run([userId] { return exchange(userId); });
}

}  // namespace vandrelle
