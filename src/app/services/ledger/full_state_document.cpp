/*
 * Hands the full-state export and import to the document writer and reader, each as one ledger job
 * on the database worker that receives its SQL session; any error they throw travels in the
 * returned task.
 */
#include "app/services/ledger/database_service.h"

#include <memory>
#include <utility>

#include "app/services/app_storage.h"
#include "app/services/ledger/full_state_export.h"
#include "app/services/ledger/full_state_import.h"
#include "app/services/ledger/ledger_store.h"

namespace vandrelle {

Task<std::string> DatabaseService::exportToJson() {
  return ledgerJobs().run([](SqlSession& session) {
    // The preferences and the export time are read inside the job, when it runs on the worker, not
    // when exportToJson is called.
    return writeFullStateDocument(session, AppStorage::getAllPreferences(), Clock::now());
  });
}

Task<void> DatabaseService::importFromJson(std::string text, RowProgress progress) {
  // Shared, so the job's copies never copy a document of many megabytes.
  return ledgerJobs().run(
      [text = std::make_shared<const std::string>(std::move(text)), progress](SqlSession& session) {
        // Always proceeds, never checking for changes since an export.
        restoreFullStateDocument(session, *text, progress);
      });
}

}  // namespace vandrelle
