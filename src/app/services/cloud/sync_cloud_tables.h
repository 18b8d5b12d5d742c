#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace vandrelle {

// The remote tables of the per-table sync and how they are read and written.
inline constexpr char kCloudAccounts[] = "accounts";
inline constexpr char kCloudHoldings[] = "investment_holdings";
inline constexpr char kCloudAccountSnapshots[] = "account_snapshots";
inline constexpr char kCloudHoldingSnapshots[] = "holding_snapshots";
inline constexpr char kCloudTransactions[] = "transactions";

// Rows per page of a read, and per request of a list upsert.
inline constexpr std::size_t kPageRows = 500;
inline constexpr std::size_t kUpsertChunkRows = 500;

// A row is the remote row of the same user and id.
inline const std::vector<std::string> kCloudRowKey{"user_id", "id"};

}  // namespace vandrelle
