/*
 * Turns a row's index into its fade-in wait: index 3 waits 90 ms, index 20 none.
 */
#include "app/screens/accounts/row_fade.h"

namespace vandrelle::account_detail {

std::chrono::milliseconds rowFadeDelay(std::size_t index) {
  return index < kStaggeredRows ? kRowStagger * static_cast<int>(index) : std::chrono::milliseconds(0);
}

}  // namespace vandrelle::account_detail
