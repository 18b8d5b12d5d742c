/*
 * Moves the real pointer to the middle of the first asset section, then to the middle of the first
 * liability section, and then onto the page away from the rings. After each move it checks that
 * the panel records a touch on the ring under the pointer and -1 on the other ring.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "tests/app/widgets/charts/piggy_bank_chart_fixture.h"
#include "tests/support/main_loop_pump.h"
#include "tests/support/screen_test.h"

namespace vandrelle::testkit {
namespace {

TEST_F(PiggyBankChartTest, ThePointerTouchesASectionOfEachRingAndLeavingTouchesNone) {
  showPanel(sampleAccounts(), sampleHoldings(), 900);
  ASSERT_TRUE(pumpUntil([&] { return panel().rings().get_allocated_height() > 0; }));

  const auto [assetX, assetY] = sectionMiddle(false, 0);
  movePointerTo(panel().rings(), static_cast<int>(std::lround(assetX)), static_cast<int>(std::lround(assetY)));
  ASSERT_TRUE(pumpUntil([&] { return panel().touchedAssetIndex() == 0; }));
  EXPECT_EQ(-1, panel().touchedLiabilityIndex());

  const auto [liabilityX, liabilityY] = sectionMiddle(true, 0);
  movePointerTo(panel().rings(), static_cast<int>(std::lround(liabilityX)),
                static_cast<int>(std::lround(liabilityY)));
  ASSERT_TRUE(pumpUntil([&] { return panel().touchedLiabilityIndex() == 0; }));
  EXPECT_EQ(-1, panel().touchedAssetIndex());

  // The page point (2, 2) lies off both rings, so both indices must return to -1.
  movePointerTo(page(), 2, 2);
  ASSERT_TRUE(pumpUntil([&] { return panel().touchedLiabilityIndex() == -1 && panel().touchedAssetIndex() == -1; }));
}

}  // namespace
}  // namespace vandrelle::testkit
