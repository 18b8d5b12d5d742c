#include "app/widgets/icon_font_glyphs.h"

#include <algorithm>
#include <array>
#include <utility>

namespace vandrelle {
namespace {

// Stored code point of a default category or of the savings goals, and the
// packaged glyph of the same meaning (its name in the font after it). Sorted
// by the stored code point.
constexpr std::array<std::pair<std::uint32_t, std::uint32_t>, 19> kPackagedGlyphs = {{
    {0xE559, 0xE2EB},  // every savings goal: savings (the packaged font has a shuttle bus there)
    {0xF588, 0xE870},  // Debt Repayment: credit_card
    {0xF61A, 0xE8F6},  // Gifts Received, Gifts: card_giftcard
    {0xF6B3, 0xE531},  // Transportation: directions_car
    {0xF738, 0xF109},  // Health: medical_services
    {0xF772, 0xE539},  // Travel: flight
    {0xF7E4, 0xE8FD},  // Uncategorized: help_outline
    {0xF7F5, 0xE88A},  // Housing and Utilities: home
    {0xF8D9, 0xE5D3},  // Others: more_horiz
    {0xF8E7, 0xE02C},  // Entertainment: movie
    {0xF0058, 0xE8E5},  // Dividends: trending_up
    {0xF0077, 0xE91D},  // Pets: pets
    {0xF00F7, 0xE064},  // Subscriptions: subscriptions
    {0xF0108, 0xE56C},  // Restaurants and Bars: restaurant
    {0xF012E, 0xE80C},  // Education: school
    {0xF016F, 0xF1CC},  // Shopping: shopping_bag
    {0xF0171, 0xE8CC},  // Groceries: shopping_cart
    {0xF01FA, 0xE8D4},  // Transfers: swap_horiz
    {0xF02C7, 0xEF63},  // Salary: payments
}};

constexpr bool sortedByStoredCodePoint() {
  for (std::size_t i = 1; i < kPackagedGlyphs.size(); ++i)
    if (kPackagedGlyphs[i - 1].first >= kPackagedGlyphs[i].first) return false;
  return true;
}
static_assert(sortedByStoredCodePoint(), "the glyph table is searched by halves");

}  // namespace

std::uint32_t packagedIconCodePoint(std::uint32_t storedCodePoint) {
  const auto found = std::lower_bound(kPackagedGlyphs.begin(), kPackagedGlyphs.end(), storedCodePoint,
                                      [](const auto& entry, std::uint32_t code) { return entry.first < code; });
  return found != kPackagedGlyphs.end() && found->first == storedCodePoint ? found->second : storedCodePoint;
}

}  // namespace vandrelle
