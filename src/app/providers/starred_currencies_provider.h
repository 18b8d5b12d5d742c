#pragma once

#include <string>
#include <vector>

#include "platform/state/notifier.h"

namespace vandrelle {

// The currency codes the user starred, kept in the preference
// `user_starred_currencies` as a JSON array of strings. Nothing stored, an
// empty text or a text that is not such an array gives "EUR", "USD", "GBP";
// a stored empty array stays empty. Read once, when the provider is first used.
//
// Threads: main loop only.
class StarredCurrenciesNotifier : public Notifier<std::vector<std::string>> {
 public:
  // Removes every occurrence of a starred code, or appends a code not
  // starred. The value changes at once; the preference write is not awaited
  // and a failed one leaves the value in memory as it is.
  void toggleStar(const std::string& code);

 protected:
  std::vector<std::string> build(Ref& ref) override;

 private:
  static void save(const std::vector<std::string>& codes);
};
extern const NotifierProvider<StarredCurrenciesNotifier> starredCurrenciesProvider;

}  // namespace vandrelle
