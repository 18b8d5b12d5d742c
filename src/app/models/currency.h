#pragma once

#include <string>
#include <vector>

namespace vandrelle {

// A supported currency. The table is constant; the user cannot add to it.
// Entries are identified by `code`.
//
// Threads: any.
class Currency {
 public:
  Currency(std::string code, std::string name, std::string symbol);

  // ISO 4217 code.
  const std::string& code() const { return code_; }
  // English display name.
  const std::string& name() const { return name_; }
  const std::string& symbol() const { return symbol_; }
  // The two regional-indicator symbols of the code's first two letters.
  const std::string& flag() const { return flag_; }

  // The 37 supported currencies in display order.
  static const std::vector<Currency>& currencies();

  // The 21 codes the account and holding sheets offer, in menu order: EUR,
  // USD, GBP, CHF, JPY, CAD, AUD, SEK, NOK, DKK, PLN, CZK, HUF, RON, INR,
  // BRL, CNY, KRW, TRY, MXN, SGD.
  static const std::vector<std::string>& sheetCodes();

  // The currency with exactly this code; "USD" for any other code.
  static const Currency& getByCode(const std::string& code);

 private:
  std::string code_;
  std::string name_;
  std::string symbol_;
  std::string flag_;
};

}  // namespace vandrelle
