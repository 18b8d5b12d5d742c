#include <cairomm/context.h>
#include <cairomm/surface.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "app/widgets/drop_shadow.h"

namespace vandrelle {
namespace {

constexpr int kSide = 56;
constexpr int kMargin = 30;
constexpr DropShadow kShadow{.offsetY = 4, .blurRadius = 8, .alpha = 0.3, .cornerRadius = 16};

// The shadow of a 56 × 56 square placed kMargin from the corner of a clear
// image, as its alpha (0 to 255) at each point.
class DropShadowTest : public ::testing::Test {
 protected:
  DropShadowTest()
      : surface_(Cairo::ImageSurface::create(Cairo::FORMAT_ARGB32, kSide + 2 * kMargin, kSide + 2 * kMargin)) {
    auto cr = Cairo::Context::create(surface_);
    cr->translate(kMargin, kMargin);
    kShadow.paint(cr, kSide, kSide);
    surface_->flush();
  }

  int alphaAt(int x, int y) const {
    return surface_->get_data()[(kMargin + y) * surface_->get_stride() + (kMargin + x) * 4 + 3];
  }

  Cairo::RefPtr<Cairo::ImageSurface> surface_;
};

TEST_F(DropShadowTest, IsFullUnderTheMiddleAndFadesOutWithinItsReach) {
  EXPECT_NEAR(0.3 * 255, alphaAt(kSide / 2, kSide / 2), 2);
  // Below the square it fades out, further than above it, by the offset.
  EXPECT_GT(alphaAt(kSide / 2, kSide + 2), alphaAt(kSide / 2, -2));
  EXPECT_GT(alphaAt(kSide / 2, kSide + 2), alphaAt(kSide / 2, kSide + 8));
  EXPECT_EQ(0, alphaAt(kSide / 2, kSide + static_cast<int>(kShadow.offsetY) + kShadow.reach()));
  EXPECT_EQ(0, alphaAt(-kShadow.reach() - 1, kSide / 2));
  EXPECT_EQ(0, alphaAt(kSide + kShadow.reach(), kSide / 2));
}

TEST_F(DropShadowTest, TheRoundedCornerIsLighterThanTheEdgeBesideIt) {
  EXPECT_LT(alphaAt(0, 0), alphaAt(kSide / 2, 0));
}

// One blur per size, corner radius and blur radius: painting again reuses it.
TEST(DropShadowMask, IsKeptPerSizeAndRadius) {
  const auto first = DropShadow::mask(200, 120, 20, 24);
  EXPECT_EQ(first->cobj(), DropShadow::mask(200, 120, 20, 24)->cobj());
  EXPECT_NE(first->cobj(), DropShadow::mask(201, 120, 20, 24)->cobj());
  EXPECT_NE(first->cobj(), DropShadow::mask(200, 120, 16, 24)->cobj());
  EXPECT_NE(first->cobj(), DropShadow::mask(200, 120, 20, 30)->cobj());
}

// The mask is clear along its whole outer edge: a shadow drawn from it
// fades to nothing inside the area it covers.
TEST(DropShadowMask, IsClearAlongItsEdge) {
  const DropShadow shadow{.offsetY = 8, .blurRadius = 24, .alpha = 1, .cornerRadius = 20};
  const auto mask = DropShadow::mask(200, 120, 20, 24);
  ASSERT_EQ(200 + 2 * shadow.reach(), mask->get_width());
  mask->flush();
  const unsigned char* pixels = mask->get_data();
  const int stride = mask->get_stride();
  int edgeMost = 0;
  for (int x = 0; x < mask->get_width(); ++x)
    edgeMost = std::max({edgeMost, int(pixels[x]), int(pixels[(mask->get_height() - 1) * stride + x])});
  for (int y = 0; y < mask->get_height(); ++y)
    edgeMost = std::max({edgeMost, int(pixels[y * stride]), int(pixels[y * stride + mask->get_width() - 1])});
  EXPECT_EQ(0, edgeMost);
  EXPECT_GT(pixels[(shadow.reach() + 60) * stride + shadow.reach() + 100], 250) << "full under the middle";
}

// A card's kept mask is widened from a small card's blur: it must hold the
// very pixels of blurring the card's own shape, at every size, including
// cards narrower than the small one along one side and fractional corners.
TEST(DropShadowMask, HoldsThePixelsOfBlurringTheCardsOwnShape) {
  struct Case {
    int width, height;
    double cornerRadius;
    int blurRadius;
  } const cases[] = {{56, 56, 16, 8},    {600, 140, 24, 24}, {140, 600, 24, 24}, {1200, 420, 24, 30},
                     {90, 700, 20, 24},  {700, 40, 12, 24},  {333, 257, 18.5, 8}, {40, 30, 0, 4}};
  for (const auto& c : cases) {
    const auto kept = DropShadow::mask(c.width, c.height, c.cornerRadius, c.blurRadius);
    const auto fresh = DropShadow::blurredShape(c.width, c.height, c.cornerRadius, c.blurRadius);
    ASSERT_EQ(fresh->get_width(), kept->get_width());
    ASSERT_EQ(fresh->get_height(), kept->get_height());
    kept->flush();
    fresh->flush();
    int differing = 0;
    for (int y = 0; y < fresh->get_height(); ++y)
      for (int x = 0; x < fresh->get_width(); ++x)
        differing += kept->get_data()[y * kept->get_stride() + x] != fresh->get_data()[y * fresh->get_stride() + x];
    EXPECT_EQ(0, differing) << c.width << " x " << c.height << ", corner " << c.cornerRadius << ", blur "
                            << c.blurRadius;
  }
}

}  // namespace
}  // namespace vandrelle
