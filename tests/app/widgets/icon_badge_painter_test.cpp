/*
 * Paints IconBadgePainter badges into 44 by 44 ARGB surfaces over white and compares their raw
 * bytes. The test checks that setCodePoint changes only the picture of the painter it is called
 * on. Glyphs are the icons of categories looked up by name.
 */
#include <cairomm/context.h>
#include <cairomm/surface.h>
#include <gtest/gtest.h>

#include <cstring>

#include "app/config/color.h"
#include "app/models/category.h"
#include "app/widgets/icon_badge.h"
#include "tests/support/screen_test.h"

namespace vandrelle {
namespace {

constexpr BadgeShape kShape{.size = 44, .cornerRadius = 12, .fillOpacity = 0.15, .glyphSize = 22};

std::uint32_t iconOf(const char* category) { return Category::getByName(category).icon().codePoint(); }

Cairo::RefPtr<Cairo::ImageSurface> painted(const IconBadgePainter& badge) {
  auto surface = Cairo::ImageSurface::create(Cairo::FORMAT_ARGB32, kShape.size, kShape.size);
  auto cr = Cairo::Context::create(surface);
  cr->set_source_rgb(1, 1, 1);
  cr->paint();
  badge.paint(cr, Color::fromArgb(0xFF4CAF50), 0, 0);
  // Flushing finishes pending drawing before the pixel data is read.
  surface->flush();
  return surface;
}

bool samePixels(const Cairo::RefPtr<Cairo::ImageSurface>& a, const Cairo::RefPtr<Cairo::ImageSurface>& b) {
  // Stride times height covers the whole buffer, including any padding at the end of each row.
  return std::memcmp(a->get_data(), b->get_data(), static_cast<size_t>(a->get_stride()) * a->get_height()) == 0;
}

// Badges of one glyph share its layout; another glyph on one of them leaves
// the others as they were.
using IconBadgePainterTest = testkit::ScreenTest;

TEST_F(IconBadgePainterTest, AnotherGlyphOnOneBadgeLeavesTheOthersAsTheyWere) {
  IconBadgePainter salary(iconOf("Salary"), kShape);
  IconBadgePainter recycled(iconOf("Salary"), kShape);
  const auto salaryPicture = painted(salary);
  EXPECT_TRUE(samePixels(salaryPicture, painted(recycled)));

  recycled.setCodePoint(iconOf("Groceries"));
  EXPECT_EQ(iconOf("Groceries"), recycled.codePoint());
  EXPECT_FALSE(samePixels(salaryPicture, painted(recycled)));
  EXPECT_TRUE(samePixels(salaryPicture, painted(salary)));
  // After the change, the reused painter draws exactly what a new painter made with that glyph
  // draws.
  EXPECT_TRUE(samePixels(painted(recycled), painted(IconBadgePainter(iconOf("Groceries"), kShape))));
}

}  // namespace
}  // namespace vandrelle
