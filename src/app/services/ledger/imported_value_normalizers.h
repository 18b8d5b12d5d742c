#pragma once

#include <string>
#include <string_view>

namespace vandrelle {

// How a restored document's account types and holding asset classes are
// brought to the values the ledger knows, whatever version of the
// application (or hand) wrote them.
//
// Threads: any.

// One of "checking", "savings", "broker", "equity", "line_of_credit", decided
// on the trimmed, lower-cased text with "-" and " " as "_": "investment" and
// "asset" give "broker"; "credit_card", "credit_card_debt", "loan",
// "mortgage", "liability" and "debt" give "line_of_credit"; anything else,
// the empty text included, "checking".
std::string normalizeImportedAccountType(std::string_view text);

// An asset-class id, by the first rule that holds on the trimmed, lower-cased
// text with "-" as "_" (spaces stay): empty "stocks"; "crypto" and
// "cryptocurrency" "cryptos"; "private_equity", or both "private" and
// "equity", "private_equity"; "real_estate" or "real estate"
// "real_estate"; then by the words it contains: "stock", "share" "stocks";
// "bond" "bonds"; "crypto", "btc", "eth" "cryptos"; "cash"; "credit" with
// "card" "credit_card_debt"; "mortgage"; "loan"; "debt" or "liability"
// "debt"; "equity" "stocks"; otherwise the text with spaces as "_". Every
// default catalogue id maps to itself.
std::string normalizeImportedAssetClass(std::string_view text);

}  // namespace vandrelle
