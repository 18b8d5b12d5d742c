/*
 * Paints IncomeExpensePainter onto an offscreen Cairo ARGB image and reads the pixels back to
 * check bar colours, bar order, tooltips and the move between old and new figures. The fixture
 * gives the painter its colours, twelve months in which only the last is nonzero, and progress 1,
 * so each test starts from a settled chart. middleOf finds bars through the painter's own barAt
 * hit test, so the tests never repeat the layout arithmetic.
 */
#include "app/screens/budgeting/income_expense_painter.h"

#include <cairomm/surface.h>
#include <gtest/gtest.h>
#include <pangomm/init.h>

#include <string>
#include <vector>

namespace vandrelle {
namespace {

constexpr int kWidth = 600;
constexpr int kHeight = 210;
// Colours that differ clearly per channel, so a single channel shows which bar a pixel belongs to.
const IncomeExpenseColors kColors{.income = Color::fromRgb(0x00AA00),
                                  .expenses = Color::fromRgb(0xCC0000),
                                  .text = Color::fromRgb(0x777777),
                                  .grid = Color::fromRgb(0xDDDDDD)};

// Months "2026-01" to "2026-12". Each month has an income bar then an expense bar, so December's
// pair are bars 22 and 23.
std::vector<IncomeExpenseMonth> twelveMonths() {
  std::vector<IncomeExpenseMonth> months;
  for (int month = 1; month <= 12; ++month)
    months.push_back({.month = "2026-" + std::string(month < 10 ? "0" : "") + std::to_string(month)});
  months.back().income = 4000;
  months.back().expenses = 1000;
  return months;
}

struct Pixel {
  int red, green, blue;
};

Pixel pixelAt(const Cairo::RefPtr<Cairo::ImageSurface>& surface, int x, int y) {
  // Flushed so that Cairo's pending drawing is in memory before the bytes are read.
  surface->flush();
  const unsigned char* row = surface->get_data() + y * surface->get_stride();
  // ARGB32 stores each pixel as a native 32-bit word with red in bits 16-23, green in 8-15 and
  // blue in 0-7.
  const auto* argb = reinterpret_cast<const std::uint32_t*>(row) + x;
  return {static_cast<int>((*argb >> 16) & 0xFF), static_cast<int>((*argb >> 8) & 0xFF),
          static_cast<int>(*argb & 0xFF)};
}

// The middle column of a bar, found through the hit test.
int middleOf(const IncomeExpensePainter& painter, int bar) {
  int first = -1, last = -1;
  for (int x = 0; x < kWidth; ++x) {
    // Scans row 100 across the full width and keeps the first and last columns that hit this bar;
    // a bar never hit gives (-1 + -1) / 2 = -1.
    if (painter.barAt(x, 100, kWidth, kHeight) != bar) continue;
    if (first < 0) first = x;
    last = x;
  }
  return (first + last) / 2;
}

class IncomeExpensePainterTest : public ::testing::Test {
 protected:
  // Pango is initialised once for the whole suite, since the painter draws text labels.
  static void SetUpTestSuite() { Pango::init(); }

  IncomeExpensePainterTest() {
    painter_.setColors(kColors);
    painter_.setMonths(twelveMonths(), "€");
    // Progress 1 draws bars at their final heights, not part way through a change.
    painter_.setProgress(1);
  }

  Cairo::RefPtr<Cairo::ImageSurface> paint() const {
    auto surface = Cairo::ImageSurface::create(Cairo::FORMAT_ARGB32, kWidth, kHeight);
    auto cr = Cairo::Context::create(surface);
    // A white background, so any pixel the painter leaves reads 0xFF in every channel.
    cr->set_source_rgb(1, 1, 1);
    cr->paint();
    painter_.paint(cr, kWidth, kHeight);
    return surface;
  }

  IncomeExpensePainter painter_;
};

TEST_F(IncomeExpensePainterTest, BarsRiseFromTheAxisInTheirColours) {
  const auto surface = paint();
  // The bar axis sits 34 px above the bottom, at 176; samples are taken 20 px above it, inside any
  // bar that has height.
  const int bottom = kHeight - 34;
  const Pixel income = pixelAt(surface, middleOf(painter_, 22), bottom - 20);
  EXPECT_EQ(0x00, income.red);
  EXPECT_EQ(0xAA, income.green);
  const Pixel expenses = pixelAt(surface, middleOf(painter_, 23), bottom - 20);
  EXPECT_EQ(0xCC, expenses.red);
  EXPECT_EQ(0x00, expenses.green);
  // A month at zero has no bar to speak of.
  const Pixel empty = pixelAt(surface, middleOf(painter_, 0), bottom - 20);
  // Sampled on white, so no bar was drawn there.
  EXPECT_EQ(0xFF, empty.green);
}

TEST_F(IncomeExpensePainterTest, BarsStandInMonthOrderAndIncomeFirst) {
  int previous = -1;
  for (int bar = 0; bar < 24; ++bar) {
    const int middle = middleOf(painter_, bar);
    EXPECT_GT(middle, previous) << bar;
    previous = middle;
  }
  // x = 2 falls in the value-label column on the left, and y = kHeight - 5 falls in the
  // month-label row; neither hits a bar.
  EXPECT_EQ(-1, painter_.barAt(2, 100, kWidth, kHeight));       // the value labels
  EXPECT_EQ(-1, painter_.barAt(300, kHeight - 5, kWidth, kHeight));  // the month labels
}

TEST_F(IncomeExpensePainterTest, TooltipsNameTheBarAndItsWholeValue) {
  EXPECT_EQ("Income\n€4000", painter_.tooltipText(22).value_or(""));
  EXPECT_EQ("Expenses\n€1000", painter_.tooltipText(23).value_or(""));
  // A month at zero still has a tooltip, while indices outside 0 to 23 have none.
  EXPECT_EQ("Income\n€0", painter_.tooltipText(0).value_or(""));
  EXPECT_FALSE(painter_.tooltipText(24));
  EXPECT_FALSE(painter_.tooltipText(-1));
}

TEST_F(IncomeExpensePainterTest, ATouchedBarDrawsItsTooltipAboveIt) {
  const auto before = paint();
  painter_.setTouched(23);
  const auto after = paint();
  const int x = middleOf(painter_, 23);
  // The expense bar of 1,000 on an axis of 4,600 tops out near 139; the tooltip sits above.
  const Pixel plain = pixelAt(before, x, 110);
  const Pixel tooltip = pixelAt(after, x, 110);
  EXPECT_EQ(0xFF, plain.red);
  // The tooltip is drawn dark enough to bring red below 0x60 where the plain chart was white.
  EXPECT_LT(tooltip.red, 0x60);
}

TEST_F(IncomeExpensePainterTest, NewMonthsMoveFromTheShownValues) {
  auto months = twelveMonths();
  months.back().income = 6000;
  painter_.setMonths(months, "€");
  // Setting different months starts a change that lasts until progress reaches 1 again.
  EXPECT_TRUE(painter_.changing());
  painter_.setProgress(0.5);
  const auto surface = paint();
  // Halfway from 4,000 to 6,000 is 5,000 of an axis of 6,900 (the new one).
  const int bottom = kHeight - 34;
  // With bottom 176 and a bar height of 168, top = 176 - 5000/6900 * 168, which is about 54.3; one
  // sample is 3 px inside the bar and one 3 px above it.
  const double top = bottom - 5000.0 / 6900 * (bottom - 8);
  const int x = middleOf(painter_, 22);
  EXPECT_EQ(0xAA, pixelAt(surface, x, static_cast<int>(top) + 3).green);
  EXPECT_EQ(0xFF, pixelAt(surface, x, static_cast<int>(top) - 3).red);
  painter_.setProgress(1);
  EXPECT_FALSE(painter_.changing());
}

}  // namespace
}  // namespace vandrelle
