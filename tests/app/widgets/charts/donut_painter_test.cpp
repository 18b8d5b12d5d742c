/*
 * Renders DonutPainter into a 200 × 200 Cairo image and reads the pixels back to check colours,
 * the hole, gaps and empty rings. The tests also ask the painter for title boxes and shown
 * sections. setSections starts a change from the sections shown so far, and setProgress moves that
 * change from 0 to 1 while shownSections interpolates. painterOf sets progress to 1, so a later
 * setSections animates from its sections. Sampling goes by angle clockwise from 12 o'clock and by
 * distance from the centre (100, 100).
 */
#include "app/widgets/charts/donut_painter.h"

#include <cairomm/context.h>
#include <cairomm/surface.h>
#include <gtest/gtest.h>
#include <pangomm/init.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

namespace vandrelle {
namespace {

constexpr int kSide = 200;
constexpr Color kRed = Color::fromRgb(0xFF0000);
constexpr Color kBlue = Color::fromRgb(0x0000FF);

// One painted image of the painter; pixels read as premultiplied ARGB.
class PaintedDonut {
 public:
  // Painting happens once, in the constructor; flush makes Cairo finish drawing before get_data is
  // read.
  explicit PaintedDonut(const DonutPainter& painter)
      : surface_(Cairo::ImageSurface::create(Cairo::FORMAT_ARGB32, kSide, kSide)) {
    painter.paint(Cairo::Context::create(surface_), kSide, kSide);
    surface_->flush();
  }

  // Row y starts at y × stride bytes, and each ARGB32 pixel is 4 bytes read as one native 32-bit
  // word, with alpha in the top byte. x and y must lie within 0 to 199, and nothing checks them.
  std::uint32_t pixel(int x, int y) const {
    return *reinterpret_cast<const std::uint32_t*>(surface_->get_data() + y * surface_->get_stride() + x * 4);
  }
  // The pixel at `distance` from the centre, `angle` clockwise from 12.
  std::uint32_t at(double angle, double distance) const {
    return pixel(static_cast<int>(kSide / 2.0 + distance * std::sin(angle)),
                 static_cast<int>(kSide / 2.0 - distance * std::cos(angle)));
  }
  bool blank() const {
    for (int y = 0; y < kSide; ++y)
      for (int x = 0; x < kSide; ++x)
        if (pixel(x, y) != 0) return false;
    return true;
  }

 private:
  Cairo::RefPtr<Cairo::ImageSurface> surface_;
};

DonutPainter painterOf(std::vector<double> values) {
  DonutPainter painter;
  std::vector<DonutSection> sections;
  // The first section is red and every later one is blue, each at the default radius.
  for (std::size_t i = 0; i < values.size(); ++i) sections.push_back({.value = values[i], .color = i ? kBlue : kRed});
  painter.setSections(std::move(sections));
  painter.setProgress(1);
  return painter;
}

// At full alpha, premultiplication leaves the colours unchanged, so these words are plain opaque
// red and blue.
constexpr std::uint32_t kOpaqueRed = 0xFFFF0000;
constexpr std::uint32_t kOpaqueBlue = 0xFF0000FF;

// Many small holdings: sections too narrow to carry a gap of their own
// still fill their share, so the ring closes.
TEST(DonutPainter, ARingOfManySmallSectionsCloses) {
  DonutPainter painter;
  painter.setHoleRadius(34);
  std::vector<DonutSection> sections;
  for (int i = 0; i < 200; ++i)
    sections.push_back({.value = 1000.0 / (1 + i), .color = i % 2 ? kBlue : kRed, .radius = 36});
  painter.setSections(std::move(sections));
  painter.setProgress(1);
  const PaintedDonut image(painter);
  // Along the middle of the ring, nothing clear is wider than one gap.
  const double distance = 34 + 18;
  // The middle circle at radius 52 is about 326.7 px long, so each of the 3600 samples covers
  // about 0.09 px. Alpha below 0x80 counts as clear, and the longest clear run may reach twice
  // kDonutGap.
  const int samples = 3600;
  const double sampleLength = 2 * std::numbers::pi * distance / samples;
  int clearRun = 0;
  int longestClear = 0;
  for (int i = 0; i < samples; ++i) {
    const std::uint32_t pixel = image.at(2 * std::numbers::pi * i / samples, distance);
    clearRun = (pixel >> 24) < 0x80 ? clearRun + 1 : 0;
    longestClear = std::max(longestClear, clearRun);
  }
  EXPECT_LE(longestClear * sampleLength, 2 * kDonutGap) << "a clear stretch of " << longestClear * sampleLength << " px";
}

// Two tiny sections side by side, each labelled as every allocation
// section is: both labels drawn, neither over the other (no "1%%").
TEST(DonutPainter, TitlesOfTinyNeighboursKeepApart) {
  // Pango is initialised before the painter lays out its titles.
  Pango::init();
  DonutPainter painter;
  std::vector<DonutSection> sections;
  for (const auto& [value, title] : {std::pair{98.0, "98%"}, {1.0, "1%"}, {1.0, "1%"}})
    sections.push_back({.value = value, .color = kBlue, .radius = 40, .title = title, .titleWeight = 700});
  painter.setSections(std::move(sections));
  painter.setProgress(1);
  auto surface = Cairo::ImageSurface::create(Cairo::FORMAT_ARGB32, kSide, kSide);
  // titleBoxes returns one optional box per section, in order; all three must be placed, and no
  // pair may overlap.
  const auto boxes = painter.titleBoxes(Cairo::Context::create(surface), kSide, kSide);
  ASSERT_EQ(3u, boxes.size());
  for (const auto& box : boxes) ASSERT_TRUE(box.has_value());
  EXPECT_FALSE(boxes[1]->overlaps(*boxes[2]));
  EXPECT_FALSE(boxes[0]->overlaps(*boxes[1]));
  EXPECT_FALSE(boxes[0]->overlaps(*boxes[2]));
}

TEST(DonutPainter, PaintsEachSectionInItsColourWithHoleAndGapsLeftClear) {
  const PaintedDonut image(painterOf({3, 1}));
  EXPECT_EQ(kOpaqueRed, image.at(0.75 * std::numbers::pi, 60));
  EXPECT_EQ(kOpaqueBlue, image.at(1.75 * std::numbers::pi, 60));
  EXPECT_EQ(0u, image.at(0, 0)) << "centre";
  EXPECT_EQ(0u, image.at(0.75 * std::numbers::pi, 30)) << "hole";
  EXPECT_EQ(0u, image.at(0.75 * std::numbers::pi, 85)) << "past the ring";
  // The gap at 12 o'clock spans x from 99 to 101 at every distance.
  for (int y : {25, 40, 55}) {
    EXPECT_EQ(0u, image.pixel(99, y)) << y;
    EXPECT_EQ(0u, image.pixel(100, y)) << y;
  }
  EXPECT_EQ(kOpaqueRed, image.pixel(102, 25)) << "just past the gap, near the outer edge";
  EXPECT_EQ(kOpaqueRed, image.pixel(102, 55)) << "just past the gap, near the hole: the gap keeps its width";
}

TEST(DonutPainter, TotalNotAboveZeroPaintsNothing) {
  EXPECT_TRUE(PaintedDonut(painterOf({0, 0})).blank());
  EXPECT_TRUE(PaintedDonut(painterOf({-3, 0})).blank());
  EXPECT_TRUE(PaintedDonut(painterOf({})).blank());
}

TEST(DonutPainter, ChangeMovesValuesAndRadiiLinearlySectionBySection) {
  DonutPainter painter = painterOf({3, 1});
  // Halfway through, each field is the mean of old and new: value (3 + 1) / 2 = 2, radius (40 +
  // 48) / 2 = 44, and title offset 1.0, halfway to 1.4.
  painter.setSections({{.value = 1, .color = kRed, .radius = 48, .titleOffset = 1.4}, {.value = 3, .color = kBlue}});
  EXPECT_TRUE(painter.changing());
  painter.setProgress(0.5);
  auto shown = painter.shownSections();
  ASSERT_EQ(2u, shown.size());
  EXPECT_DOUBLE_EQ(2, shown[0].value);
  EXPECT_DOUBLE_EQ(44, shown[0].radius);
  EXPECT_DOUBLE_EQ(1.0, shown[0].titleOffset);
  EXPECT_DOUBLE_EQ(2, shown[1].value);
  EXPECT_DOUBLE_EQ(40, shown[1].radius);
  painter.setProgress(1);
  EXPECT_FALSE(painter.changing());
  EXPECT_EQ(painter.sections(), painter.shownSections());
}

TEST(DonutPainter, SectionsJoiningGrowAndSectionsLeavingShrink) {
  DonutPainter painter = painterOf({3, 1});
  // The dropped blue section stays during the change and shrinks from 1 to 0.5 at half progress,
  // keeping its colour but losing its title. A joining section grows from 0, so a value of 2 at
  // progress 0.25 shows 0.5 and carries its new title at once.
  painter.setSections({{.value = 3, .color = kRed}});
  painter.setProgress(0.5);
  auto shown = painter.shownSections();
  ASSERT_EQ(2u, shown.size());
  EXPECT_DOUBLE_EQ(0.5, shown[1].value);
  EXPECT_EQ(kBlue, shown[1].color);
  EXPECT_TRUE(shown[1].title.empty());

  painter.setProgress(1);
  painter.setSections({{.value = 3, .color = kRed}, {.value = 2, .color = kBlue, .title = "40%"}});
  painter.setProgress(0.25);
  shown = painter.shownSections();
  EXPECT_DOUBLE_EQ(0.5, shown[1].value);
  EXPECT_EQ("40%", shown[1].title);
}

TEST(DonutPainter, HitTestUsesTheNewSectionsDuringAChange) {
  DonutPainter painter = painterOf({3, 1});
  painter.setSections({{.value = 3, .radius = 48}, {.value = 1}});
  // At progress 0 the picture still shows the old ring, which ends short of 85. Even so, the hit
  // test already answers with the new radius 48 at distance 86.
  painter.setProgress(0);
  const double x = kSide / 2.0 + 86 * std::sin(0.75 * std::numbers::pi);
  const double y = kSide / 2.0 - 86 * std::cos(0.75 * std::numbers::pi);
  EXPECT_EQ(0, painter.sectionAt(x, y, kSide, kSide));
}

}  // namespace
}  // namespace vandrelle
