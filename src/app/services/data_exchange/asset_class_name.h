#pragma once

#include <string>
#include <string_view>

namespace vandrelle {

// Whether a cell names a debt: its lower-cased text contains "debt", "loan",
// "liability", "mortgage" or "credit".
//
// Threads: any.
bool isLiabilityAssetClass(std::string_view text);

// The asset-class id a cell names, by the first rule that holds on the
// trimmed, lower-cased text: empty "stocks"; "private" and "equity"
// "private_equity"; "stock" or "share" "stocks"; "bond" "bonds"; "crypto",
// "btc" or "eth" "cryptos"; "cash" "cash"; "real" "real_estate"; a debt
// (isLiabilityAssetClass) "debt"; "equity" "stocks"; otherwise the text with
// spaces as "_", the id of a class of the user's own ("ETF" gives "etf").
std::string normalizeAssetClass(std::string_view text);

}  // namespace vandrelle
