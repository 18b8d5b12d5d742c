#pragma once

#include "app/providers/providers.h"
#include "platform/state/provider_container.h"

namespace vandrelle {

// The navigation shell's page numbers, held in `currentIndexProvider`.
namespace page_index {
inline constexpr int kHome = 0;
inline constexpr int kBudgeting = 1;
inline constexpr int kNetWorth = 2;
inline constexpr int kAccountDetail = 3;
inline constexpr int kMore = 4;
inline constexpr int kSettings = 7;
inline constexpr int kSavingsGoals = 8;  // an empty page
inline constexpr int kRecurring = 9;
inline constexpr int kBankLinking = 10;
inline constexpr int kCategories = 11;
inline constexpr int kAssetClasses = 12;
inline constexpr int kCount = 13;
}  // namespace page_index

// Moves the shell to page `index`; the shell follows the provider.
inline void showPageIndex(ProviderContainer& container, int index) {
  currentIndexProvider.notifierIn(container).setState(index);
}

}  // namespace vandrelle
