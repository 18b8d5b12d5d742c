#pragma once

#include <optional>
#include <string>

#include "platform/async/task.h"
#include "platform/ui/page_context.h"

namespace vandrelle {

// The data actions of the More page: exports, imports, backup and restore.
// Each flow chooses its file through the desktop's file chooser, or the
// in-app browser when that cannot be reached (app/services/exchange/
// file_dialog_flow.h).
//
// Threads: main loop only.
class DataManagementSection {
 public:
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
