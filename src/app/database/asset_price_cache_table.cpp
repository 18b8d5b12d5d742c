/*
 * Declares the asset_price_cache columns, none with a default, and a three-column key. Also
 * instantiates the Table template for this pair, matching the header's extern declaration.
 */
#include "app/database/asset_price_cache_table.h"

#include "app/database/table_impl.h"

namespace vandrelle {

template class Table<DriftAssetPriceCache, AssetPriceCacheCompanion>;

// The trailing list names ticker, asset class and date as the row's key, so one price is held per
// ticker, class and date.
AssetPriceCacheTable::AssetPriceCacheTable()
    : Table("asset_price_cache", "DriftAssetPriceCache", "AssetPriceCacheCompanion",
            {
                {"ticker", &DriftAssetPriceCache::ticker, &AssetPriceCacheCompanion::ticker},
                {"asset_class", &DriftAssetPriceCache::assetClass, &AssetPriceCacheCompanion::assetClass},
                {"date", &DriftAssetPriceCache::date, &AssetPriceCacheCompanion::date},
                {"price", &DriftAssetPriceCache::price, &AssetPriceCacheCompanion::price},
                {"last_updated", &DriftAssetPriceCache::lastUpdated, &AssetPriceCacheCompanion::lastUpdated},
            },
            {"ticker", "asset_class", "date"}) {}

// Function-local static, built once on the first call.
const AssetPriceCacheTable& AssetPriceCacheTable::instance() {
  static const AssetPriceCacheTable table;
  return table;
}

}  // namespace vandrelle
