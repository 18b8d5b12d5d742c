#pragma once

#include <nlohmann/json.hpp>

#include <functional>
#include <string>
#include <vector>

namespace vandrelle {

// The blocking body of SyncService::fetchAllRows, for the pull, which runs
// on the sync executor already.
//
// Threads: background code only (it waits for each page).
std::vector<nlohmann::json> readAllCloudRows(const std::string& table, const std::string& userId);

// The same read, handing each page (a JSON array) to `onPage` as it
// arrives instead of keeping every row as JSON: a million rows held as JSON
// values are gigabytes, their records a fraction of that.
void forEachCloudRowPage(const std::string& table, const std::string& userId,
                         const std::function<void(nlohmann::json& page)>& onPage);

}  // namespace vandrelle
