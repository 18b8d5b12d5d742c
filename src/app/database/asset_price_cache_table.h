#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "app/database/row_operations.h"
#include "app/database/table.h"
#include "app/database/value.h"

namespace vandrelle {

class AssetPriceCacheTable;

// One row of `asset_price_cache`: a fetched price of one asset on one date; keyed by ticker, asset class and date.
struct DriftAssetPriceCache {
  using TableType = AssetPriceCacheTable;

  std::string ticker{};        // ticker symbol
  std::string assetClass{};    // asset-class key
  std::string date{};          // price date "yyyy-MM-dd"
  double price{};              // price of one unit on that date
  std::string lastUpdated{};   // date-time text the price was stored
};

// The insert/update record of `asset_price_cache`: only present fields are written.
struct AssetPriceCacheCompanion {
  using TableType = AssetPriceCacheTable;

  Value<std::string> ticker{};
  Value<std::string> assetClass{};
  Value<std::string> date{};
  Value<double> price{};
  Value<std::string> lastUpdated{};
};

extern template class Table<DriftAssetPriceCache, AssetPriceCacheCompanion>;

// The `asset_price_cache` table; one per process.
class AssetPriceCacheTable : public Table<DriftAssetPriceCache, AssetPriceCacheCompanion> {
 public:
  static const AssetPriceCacheTable& instance();

 private:
  AssetPriceCacheTable();
};

}  // namespace vandrelle
