#pragma once

#include <chrono>
#include <cstddef>

namespace vandrelle::account_detail {

// The rows of the page's list fade in one after the other: row i after
// 30 ms × i for the first twenty rows, so a long list does not keep the
// user waiting; row 20 and later fade in at once.
inline constexpr std::chrono::milliseconds kRowFade{250};
inline constexpr std::chrono::milliseconds kRowStagger{30};
inline constexpr std::size_t kStaggeredRows = 20;

std::chrono::milliseconds rowFadeDelay(std::size_t index);

}  // namespace vandrelle::account_detail
