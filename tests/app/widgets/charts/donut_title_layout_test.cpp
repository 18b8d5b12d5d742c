/*
 * Tests layoutDonutTitles, which takes one wish per title (a wanted centre, a size and a weight)
 * and returns an optional box for each, in input order. The tests check that the boxes stay inside
 * the 200 × 200 area and never overlap. They also check that the heaviest wish keeps its place, a
 * free title is not moved, and a displaced one moves outward along its radius. A title that finds
 * no room gets no box.
 */
#include "app/widgets/charts/donut_title_layout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace vandrelle {
namespace {

constexpr double kTitleBoxSide = 200;

// A title of a "1%"-sized label wanted at `angle` (clockwise from 12) and
// `distance` from the centre of a kTitleBoxSide box.
DonutTitleWish titleWishAt(double angle, double distance, double weight, double width = 16, double height = 12) {
  // Converts the polar position into the wish's centre, then passes width, height and weight in
  // that order.
  return {kTitleBoxSide / 2 + distance * std::sin(angle), kTitleBoxSide / 2 - distance * std::cos(angle), width, height, weight};
}

// Absent boxes are skipped; each present box must lie within 0 to 200 on both axes and must not
// overlap any later box.
void expectTitlesApartAndInside(const std::vector<std::optional<DonutTitleBox>>& boxes, const std::string& what) {
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    if (!boxes[i]) continue;
    EXPECT_GE(boxes[i]->left, 0) << what << ", title " << i;
    EXPECT_GE(boxes[i]->top, 0) << what << ", title " << i;
    EXPECT_LE(boxes[i]->right(), kTitleBoxSide) << what << ", title " << i;
    EXPECT_LE(boxes[i]->bottom(), kTitleBoxSide) << what << ", title " << i;
    for (std::size_t j = i + 1; j < boxes.size(); ++j)
      if (boxes[j]) EXPECT_FALSE(boxes[i]->overlaps(*boxes[j])) << what << ": titles " << i << " and " << j;
  }
}

TEST(DonutTitleLayout, EveryTitleKeepsAPlaceAndNoneCoversAnother) {
  const double pi = std::numbers::pi;
  std::vector<DonutTitleWish> tinyRun;  // twelve 1 % sections side by side at 11 o'clock
  for (int i = 0; i < 12; ++i) tinyRun.push_back(titleWishAt(2 * pi * (0.88 + 0.01 * i), 64, 1));
  // Thirty identical wishes, all at 12 o'clock and 64 from the centre.
  std::vector<DonutTitleWish> sameSpot(30, titleWishAt(0, 64, 1));
  const struct {
    const char* what;
    std::vector<DonutTitleWish> wishes;
  } cases[] = {
      {"two tiny neighbours", {titleWishAt(0, 200 * 0.3, 98), titleWishAt(2 * pi * 0.985, 64, 1), titleWishAt(2 * pi * 0.995, 64, 1)}},
      {"a run of tiny sections", tinyRun},
      {"thirty wanting one spot", sameSpot},
      {"apart already", {titleWishAt(0, 64, 3), titleWishAt(pi, 64, 1)}},
  };
  for (const auto& c : cases) {
    const auto boxes = layoutDonutTitles(c.wishes, kTitleBoxSide, kTitleBoxSide);
    ASSERT_EQ(c.wishes.size(), boxes.size()) << c.what;
    // In every one of these cases each wish must still receive a box.
    for (std::size_t i = 0; i < boxes.size(); ++i) EXPECT_TRUE(boxes[i].has_value()) << c.what << ", title " << i;
    expectTitlesApartAndInside(boxes, c.what);
  }
}

TEST(DonutTitleLayout, TheWidestSectionKeepsItsPlaceAndAFreeTitleIsNotMoved) {
  // The wide section's title (weight 50) and the narrow one's (weight 1) sit 0.02 rad apart and so
  // collide; the title at 3 rad is far from both.
  const DonutTitleWish wide = titleWishAt(0.3, 64, 50);
  const DonutTitleWish narrow = titleWishAt(0.32, 64, 1);
  const DonutTitleWish alone = titleWishAt(3, 64, 1);
  const auto boxes = layoutDonutTitles({narrow, wide, alone}, kTitleBoxSide, kTitleBoxSide);
  ASSERT_TRUE(boxes[1] && boxes[0] && boxes[2]);
  EXPECT_DOUBLE_EQ(wide.centreX - wide.width / 2, boxes[1]->left);
  EXPECT_DOUBLE_EQ(wide.centreY - wide.height / 2, boxes[1]->top);
  EXPECT_DOUBLE_EQ(alone.centreX - alone.width / 2, boxes[2]->left);
  EXPECT_FALSE(boxes[0]->overlaps(*boxes[1]));
  // The narrow one moved along its own radius, out from the centre first.
  const double dx = boxes[0]->left + narrow.width / 2 - kTitleBoxSide / 2;
  const double dy = boxes[0]->top + narrow.height / 2 - kTitleBoxSide / 2;
  // The moved title must end farther than its wanted 64 from the centre.
  EXPECT_GT(std::hypot(dx, dy), 64);
}

TEST(DonutTitleLayout, ATitleThatFindsNoRoomAnywhereIsLeftOut) {
  // Forty 60 × 30 titles cannot all lie apart in a 200 × 200 box.
  const std::vector<DonutTitleWish> wishes(40, titleWishAt(1, 50, 1, 60, 30));
  // Forty boxes of 60 × 30 cover 72000, more than the 40000 of the area, so the first title is
  // placed and the last is dropped.
  const auto boxes = layoutDonutTitles(wishes, kTitleBoxSide, kTitleBoxSide);
  expectTitlesApartAndInside(boxes, "a full box");
  EXPECT_TRUE(boxes.front().has_value());
  EXPECT_FALSE(boxes.back().has_value());
}

}  // namespace
}  // namespace vandrelle
