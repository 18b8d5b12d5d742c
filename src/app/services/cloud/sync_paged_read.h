#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace vandrelle {

// The blocking body of SyncService::fetchAllRows, for the pull, which runs
// on the sync executor already.
//
// Threads: background code only (it waits for each page).
std::vector<nlohmann::json> readAllCloudRows(const std::string& table, const std::string& userId);

}  // namespace vandrelle
