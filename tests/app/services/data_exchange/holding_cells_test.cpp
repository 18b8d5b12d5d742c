/*
 * Tests the two cell normalizers of the holding import, both ignoring case and surrounding spaces.
 * A rate period is "monthly" only when the cell speaks of months and "annual" for anything else,
 * empty included. A snapshot source is "auto" only for that exact word and "manual" for anything
 * else, "automatic" included.
 */
#include "app/services/data_exchange/holding_cells.h"

#include <gtest/gtest.h>

namespace vandrelle {
namespace {

struct CellCase {
  const char* cell;
  const char* expected;
};

TEST(HoldingCells, RatePeriodIsMonthlyOnlyWhenTheCellSpeaksOfMonths) {
  const CellCase cases[] = {{"Monthly", "monthly"}, {"per month", "monthly"}, {" MONTHLY ", "monthly"},
                            {"monthly", "monthly"}, {"yearly", "annual"},     {"annual", "annual"},
                            {"", "annual"},         {"weekly", "annual"}};
  // The cell is quoted in the failure message, so blank and padded cells stay visible.
  for (const auto& c : cases) EXPECT_EQ(c.expected, normalizeRatePeriod(c.cell)) << '"' << c.cell << '"';
}

TEST(HoldingCells, SnapshotSourceIsAutoOnlyForTheWordAuto) {
  const CellCase cases[] = {{"AUTO", "auto"},      {"auto", "auto"},     {" Auto ", "auto"},
                            {"current", "manual"}, {"manual", "manual"}, {"", "manual"},
                            {"automatic", "manual"}};
  for (const auto& c : cases) EXPECT_EQ(c.expected, normalizeSnapshotSource(c.cell)) << '"' << c.cell << '"';
}

}  // namespace
}  // namespace vandrelle
