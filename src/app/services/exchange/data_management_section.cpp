/*
 * Thin wrappers that pass the More page's save and pick requests to file_dialog_flow. Each wrapper
 * fixes the file kind that the in-app browser lists: "csv" for exports, "json" for backups.
 */
#include "app/services/exchange/data_management_section.h"

#include "app/services/exchange/file_dialog_flow.h"

namespace vandrelle {

Task<bool> DataManagementSection::saveCsvContent(const PageContext& context, std::string csv,
                                                 const std::string& dialogTitle,
                                                 const std::string& suggestedFileName) {
  return file_dialog_flow::saveText(context, std::move(csv), dialogTitle, suggestedFileName, "csv");
}

Task<bool> DataManagementSection::saveJsonContent(const PageContext& context, std::string json,
                                                  const std::string& dialogTitle,
                                                  const std::string& suggestedFileName) {
  return file_dialog_flow::saveText(context, std::move(json), dialogTitle, suggestedFileName, "json");
}

// The same picker the CSV imports use, with "json" in place of "csv".
Task<std::optional<std::string>> DataManagementSection::pickJsonContent(const PageContext& context) {
  return file_dialog_flow::pickText(context, "json");
}

}  // namespace vandrelle
