/*
 * Tests VirtualListLayout, the geometry behind the virtual list. Each row has a kind and each kind
 * one height. From these the layout derives each row's top, the total height, the rows that reach
 * into a pixel span, and the most rows of each kind that any span of a given height can reach.
 * setRows takes the row kinds and the number of kinds, and kind heights survive a new setRows.
 */
#include "app/widgets/virtual_list_layout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace vandrelle {
namespace {

// Rows of two kinds, 10 and 30 high: tops 0, 10, 40, 50, 80, 90 (total 120).
VirtualListLayout twoKinds() {
  VirtualListLayout layout;
  // The 2 is the number of kinds, and every row kind must be below it.
  layout.setRows({0, 1, 0, 1, 0, 1}, 2);
  layout.setKindHeights({10, 30});
  return layout;
}

TEST(VirtualListLayout, PlacesRowsOneUnderTheOtherByTheirKindsHeight) {
  const auto layout = twoKinds();
  const int tops[] = {0, 10, 40, 50, 80, 90};
  for (std::size_t row = 0; row < 6; ++row) {
    EXPECT_EQ(tops[row], layout.top(row)) << row;
    EXPECT_EQ(row % 2 ? 30 : 10, layout.height(row)) << row;
  }
  EXPECT_EQ(120, layout.totalHeight());
  EXPECT_EQ(3u, layout.countOf(1));
  EXPECT_EQ(1u, layout.firstOf(1));
  // Six rows of 20 give 120, the same as three rows of 10 and three of 30.
  EXPECT_EQ(120, layout.totalHeightWith({20, 20}));
}

struct SpanCase {
  const char* label;
  int from;
  int to;
  std::pair<std::size_t, std::size_t> rows;
};

// Spans are half-open. Row 0 covers 0 to 10, so the span 0 to 10 holds only row 0, and 10 to 11
// holds row 1. For 35 to 55, 35 falls in row 1 (10–40) and 54 in row 3 (50–80), giving rows 1 to 4
// exclusive. Empty spans and spans outside the list give {0, 0}.
const SpanCase kSpanCases[] = {
    {"the whole list", 0, 120, {0, 6}},
    {"beyond both ends", -50, 500, {0, 6}},
    {"inside one row", 12, 20, {1, 2}},
    {"a row's bottom edge is not in it", 0, 10, {0, 1}},
    {"from a row's bottom edge", 10, 11, {1, 2}},
    {"across three rows", 35, 55, {1, 4}},
    {"the last pixel", 119, 120, {5, 6}},
    {"below the end", 120, 200, {0, 0}},
    {"above the start", -20, 0, {0, 0}},
    {"an empty span", 50, 50, {0, 0}},
};

TEST(VirtualListLayout, FindsTheRowsThatReachIntoASpan) {
  const auto layout = twoKinds();
  for (const auto& c : kSpanCases) EXPECT_EQ(c.rows, layout.rowsWithin(c.from, c.to)) << c.label;
}

// Every span of `spanHeight` that reaches the list, counted row by row.
std::vector<std::size_t> mostOfEachKindByTryingEverySpan(const VirtualListLayout& layout, int spanHeight) {
  // The reference result slides the span one pixel at a time, from where its bottom meets the
  // list's top to where its top sits on the last pixel.
  std::vector<std::size_t> most(2, 0);
  for (int from = -spanHeight; from < layout.totalHeight(); ++from) {
    std::vector<std::size_t> reached(2, 0);
    const auto [first, last] = layout.rowsWithin(from, from + spanHeight);
    for (std::size_t row = first; row < last; ++row) ++reached[static_cast<std::size_t>(layout.kindOf(row))];
    for (std::size_t kind = 0; kind < 2; ++kind) most[kind] = std::max(most[kind], reached[kind]);
  }
  return most;
}

TEST(VirtualListLayout, CountsTheMostRowsOfEachKindThatASpanOfAHeightReaches) {
  const auto layout = twoKinds();
  // A 31-pixel span from 39 to 70 reaches row 1 (10–40), row 2 (40–50) and row 3 (50–80): one row
  // of kind 0 and two of kind 1.
  EXPECT_EQ((std::vector<std::size_t>{1, 2}), layout.mostOfEachKindWithin(31));  // from 39: rows 1 to 3
  EXPECT_EQ((std::vector<std::size_t>{0, 0}), layout.mostOfEachKindWithin(0));
  for (int spanHeight = 1; spanHeight <= 130; ++spanHeight)
    EXPECT_EQ(mostOfEachKindByTryingEverySpan(layout, spanHeight), layout.mostOfEachKindWithin(spanHeight))
        << spanHeight;
}

TEST(VirtualListLayout, NewHeightsMoveEveryRowAndNewRowsStartAfresh) {
  auto layout = twoKinds();
  layout.setKindHeights({5, 5});
  // With every height 5, row 5 starts at 25 and the six rows total 30.
  EXPECT_EQ(25, layout.top(5));
  EXPECT_EQ(30, layout.totalHeight());

  // The heights stay 5, so row 1 starts at 5. With no row of kind 0, firstOf(0) gives the row
  // count, 2.
  layout.setRows({1, 1}, 2);  // the heights stay
  EXPECT_EQ(5, layout.top(1));
  EXPECT_EQ(0u, layout.countOf(0));
  EXPECT_EQ(2u, layout.firstOf(0));

  layout.setRows({}, 2);
  EXPECT_EQ(0, layout.totalHeight());
  EXPECT_EQ((std::pair<std::size_t, std::size_t>{0, 0}), layout.rowsWithin(0, 100));
}

TEST(VirtualListLayout, RefusesARowOfAnUnknownKind) {
  VirtualListLayout layout;
  for (int kind : {2, -1}) {
    try {
      // Kinds 2 and -1 both lie outside the 2 kinds, so each must throw out_of_range naming the
      // kind.
      layout.setRows({0, kind}, 2);
      ADD_FAILURE() << kind << " was taken";
    } catch (const std::out_of_range& error) {
      EXPECT_EQ("virtual list row of unknown kind " + std::to_string(kind), error.what());
    }
  }
}

}  // namespace
}  // namespace vandrelle
