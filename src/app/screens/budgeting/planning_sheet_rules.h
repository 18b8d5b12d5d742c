#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/models/account.h"
#include "app/models/category.h"
#include "app/services/planning/goal_config.h"
#include "platform/clock/clock.h"

namespace vandrelle::planning_sheet_rules {

// What the budgeting page's sheets and add button decide, apart from any
// widget.
//
// Threads: any.

// The colours a new savings goal takes (opaque ARGB), picked by its name.
inline constexpr std::array<std::int64_t, 5> kGoalPalette = {0xFF4A7C59, 0xFF1E88E5, 0xFFE86F3A, 0xFF8B5A2B,
                                                             0xFF7B1FA2};
// The icon of every new goal: "savings" in the Material icon font (58713).
inline constexpr std::int64_t kGoalIcon = 0xE559;

// The categories a budget may limit: `checking` (Category::checkingCategories,
// hidden defaults included) without income categories and without
// "transfers".
std::vector<Category> budgetCategories(const std::vector<Category>& checking);
// The accounts a goal may be linked to: all but asset, liability and
// investment accounts (types compared in lower case), in their order.
std::vector<Account> goalAccounts(const std::vector<Account>& accounts);
// The accounts the Transactions tab's add button offers: all but brokerage
// accounts, in their order.
std::vector<Account> transactionTabAccounts(const std::vector<Account>& accounts);

// The palette colour at the name's length in characters (not bytes) modulo 5.
std::int64_t goalColor(std::string_view trimmedName);
// A money field's amount: the decimal number typed, 0 for anything else.
double moneyAmount(std::string_view text);

// The configuration a goal sheet stores for a linked account: the amount
// typed (none when empty or not a number), the frequency chosen (none for
// "None") and the last automatic saving given.
GoalConfig linkedGoalConfig(const std::string& accountId, std::string_view autoSaveText,
                            const std::optional<std::string>& frequency, LocalDateTime lastAutoSave);
// The position of the linked account in a link list that starts with
// "None" and then offers `offered`: 0 ("None") without a link and for an
// account that is not offered.
std::size_t linkPosition(const std::vector<Account>& offered, const std::optional<std::string>& linkedId);

}  // namespace vandrelle::planning_sheet_rules
