#include "app/services/cloud/sync_service.h"

#include "app/services/cloud/sync_agreement.h"
#include "app/services/cloud/sync_document_counts.h"
#include "app/services/cloud/sync_exchange_decision.h"
#include "app/services/cloud/sync_executor.h"
#include "app/services/cloud/sync_local_document.h"
#include "app/services/cloud/sync_refused_copy.h"
#include "app/services/cloud/sync_remote_row.h"
#include "app/services/ledger/database_service.h"

namespace vandrelle {
namespace {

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

SyncFullStateResult push(const std::string& userId, const LocalSyncDocument& local) {
  SyncService::upsertFullState(userId, local.text, local.hash).wait();
  storeSyncAgreement(userId, local.hash, Clock::now());
  return bothSides(local.counts);
}

// A row whose payload turns out missing counts as no row: the local store
// is pushed over it.
SyncFullStateResult pull(const std::string& userId, const LocalSyncDocument& local, const RemoteSyncRowHead& remote) {
  auto payload = fetchRemoteSyncPayload(userId);
  if (!payload) return push(userId, local);
  try {
    DatabaseService::importFromJson(std::move(*payload)).wait();
  } catch (const std::exception& refused) {
    throw refusedCloudCopy(refused.what());
  }
  // After the import's own preference writes, so these prevail.
  storeSyncAgreement(userId, remote.payloadHash, remote.updatedAt);
  return bothSides(storedCounts());
}

SyncFullStateResult exchange(const std::string& userId) {
  const auto local = exportLocalSyncDocument();
  const auto agreed = readSyncAgreement(userId);
  const auto remote = readRemoteSyncRowHead(userId);
  if (!remote) return push(userId, local);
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
      return pull(userId, local, *remote);
    case SyncMove::push:
      break;
  }
  return push(userId, local);
}

}  // namespace

Task<SyncFullStateResult> SyncService::syncFullState(const std::string& userId) {
  return syncExecutor().run([userId] { return exchange(userId); });
}

}  // namespace vandrelle
