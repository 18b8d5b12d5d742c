#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/async/task.h"
#include "platform/ui/page_context.h"
#include "platform/ui/snack_bar_host.h"

namespace vandrelle {

// The data actions of the More page: exports, imports, backup and restore.
// Each flow chooses its file through the desktop's file chooser, or the
// in-app browser when that cannot be reached (app/services/data_exchange/
// file_dialog_flow.h), and reports its outcome in a floating snack bar:
// done, nothing to do, or "<Action> failed: <reason>". Flows never fail:
// their tasks end when the flow has ended. Closing and failure messages show
// only while the page is on screen, but an export's success message always
// shows, since the file was written.
//
// Threads: main loop only.
class DataManagementSection {
 public:
  // Where a flow runs: the page it was started from and the window's snack bars.
  struct Context {
    PageContext page;
    SnackBarHost& snackBars;
  };
  // Makes the data providers compute again (invalidateAll of the page's
  // container) after a restore or an import that changed something.
  using Refresh = std::function<void()>;

  // The "Export Data" and "Import Data" sheets; a tile closes its sheet,
  // then starts its flow over the page (app/screens/data/data_options_sheet.h).
  static void showExportOptions(const Context& context);
  static void showImportOptions(const Context& context, Refresh refresh);

  static Task<void> exportCsv(const Context& context);
  static Task<void> exportHoldingsCsv(const Context& context);
  static Task<void> backupData(const Context& context);
  // Keeps a safety copy of the store first (store_safety_copy.h).
  static Task<void> restoreData(const Context& context, Refresh refresh);
  static Task<void> importCsv(const Context& context, Refresh refresh);
  static Task<void> importHoldingsCsv(const Context& context, Refresh refresh);

  // "vandrelle_transactions_2025-03-07_09-05.csv" at that local time; the
  // assets and backup names differ in their word and extension.
  static std::string suggestedFileName(const std::string& word, const std::string& extension);

  // Saves an export: true when the file was written, false when the user
  // cancelled; fails on any other failure. The browser lists ".csv" files.
  static Task<bool> saveCsvContent(const PageContext& context, std::string csv, const std::string& dialogTitle,
                                   const std::string& suggestedFileName);
  // The same for a backup document; the browser lists ".json" files.
  static Task<bool> saveJsonContent(const PageContext& context, std::string json, const std::string& dialogTitle,
                                    const std::string& suggestedFileName);
  // The text of the backup file the user picks (any type; the browser lists
  // ".json" files), or nullopt when cancelled; fails on any other failure.
  static Task<std::optional<std::string>> pickJsonContent(const PageContext& context);
};

}  // namespace vandrelle
