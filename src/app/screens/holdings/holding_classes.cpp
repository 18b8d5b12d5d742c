/*
 * Filters the visible classes by account type and works out the class the sheet opens on. The
 * edited class is normalised to a catalogue id first, and it is kept only if it is among the
 * offered classes.
 */
#include "app/screens/holdings/holding_classes.h"

#include <algorithm>

#include "platform/text/ascii.h"

namespace vandrelle::holding_sheet {
namespace {

bool offeredToBroker(const AssetClass& assetClass) {
  // Cash is let in even when it uses an appreciation rate.
  return !assetClass.isLiability() && (!assetClass.usesAppreciationRate() || assetClass.id() == "cash");
}

bool offeredToEquity(const AssetClass& assetClass) {
  return !assetClass.isLiability() && (assetClass.id() == "real_estate" || assetClass.id() == "private_equity" ||
                                       assetClass.usesAppreciationRate());
}

bool offeredTo(const AssetClass& assetClass, std::string_view accountType) {
  // A line of credit is checked first, so it gets liabilities and nothing else.
  if (isLiabilityAccount(accountType)) return assetClass.isLiability();
  if (accountType == "broker") return offeredToBroker(assetClass);
  if (accountType == "equity") return offeredToEquity(assetClass);
  return !assetClass.isLiability();
}

bool classListContains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

}  // namespace

bool isLiabilityAccount(std::string_view accountType) { return accountType == kLiabilityAccountType; }

std::vector<AssetClass> offeredClasses(const std::vector<AssetClass>& visible, std::string_view accountType) {
  std::vector<AssetClass> offered;
  for (const auto& assetClass : visible)
    if (offeredTo(assetClass, accountType)) offered.push_back(assetClass);
  return offered;
}

std::string normalizeClassId(std::string_view text) {
  std::string id = asciiLowerCase(trimAsciiSpace(text));
  std::replace(id.begin(), id.end(), '-', '_');
  if (id == "crypto") return "cryptos";
  // These tests run after "-" became "_" but before blanks do. "Private-Equity Fund" gives
  // "private_equity fund" and matches the first test. "Real Estate" matches as "real estate",
  // while "real-estate" misses and reaches "real_estate" through the blank replacement.
  if (classListContains(id, "private") && classListContains(id, "equity")) return "private_equity";
  if (classListContains(id, "real estate")) return "real_estate";
  std::replace_if(id.begin(), id.end(), [](char c) { return isAsciiSpace(c); }, '_');
  return id;
}

// The "loan" and "stocks" defaults are returned even though nothing is offered.
std::string fallbackClassId(const std::vector<AssetClass>& offered, std::string_view accountType) {
  if (!offered.empty()) return offered.front().id();
  return isLiabilityAccount(accountType) ? "loan" : "stocks";
}

std::string initialClassId(const std::optional<std::string>& editedClass, const std::vector<AssetClass>& offered,
                           std::string_view accountType) {
  // An empty stored class counts as absent.
  const std::string wanted = editedClass && !editedClass->empty() ? normalizeClassId(*editedClass)
                                                                   : fallbackClassId(offered, accountType);
  const bool isOffered =
      std::any_of(offered.begin(), offered.end(), [&](const AssetClass& c) { return c.id() == wanted; });
  // A normalised id that is not offered, such as "crypto" normalised to "cryptos" when cryptos are
  // not offered, falls back to the first offered class.
  return isOffered ? wanted : fallbackClassId(offered, accountType);
}

}  // namespace vandrelle::holding_sheet
