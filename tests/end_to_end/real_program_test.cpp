// The real program's first start with a fresh data home.
#include "tests/end_to_end/real_program.h"

#include <gtest/gtest.h>
#include <cairomm/surface.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/support/main_loop_pump.h"
#include "tests/support/screen_test.h"

namespace vandrelle::testkit {
namespace {

// The colour of one pixel as 0xRRGGBB.
std::uint32_t pixelAt(const Cairo::RefPtr<Cairo::ImageSurface>& image, int x, int y) {
  const auto* row = image->get_data() + y * image->get_stride();
  const auto* argb = reinterpret_cast<const std::uint32_t*>(row) + x;
  return *argb & 0xFFFFFF;
}

TEST_F(RealProgram, AFreshStartShowsTheHomePageAndCreatesTheStoreAndThePreferences) {
  start();
  const unsigned long windowId = waitForWindow();
  ASSERT_NE(0u, windowId) << programErrors();
  EXPECT_EQ("vandrelle", windowState(windowId).name);

  // The anonymous session is stored once the sign-in answered.
  ASSERT_TRUE(pumpUntil([&] {
    return std::filesystem::exists(supportFolder() / "vandrelle_drift.db") &&
           readFile(supportFolder() / "preferences.json").find("auth-token") != std::string::npos;
  })) << programErrors() << "\npreferences: " << readFile(supportFolder() / "preferences.json");

  // After the shell's first frame the update check asks for the manifest.
  ASSERT_TRUE(pumpUntil([&] {
    const auto requests = updateHost_.requests();
    return requests.size() == 1 && requests.front().target == "/latest.json";
  })) << programErrors();

  const auto screenshot = artifactsDirectory() / "real_program_fresh_start.png";
  // The window draws its home page: the light page background (beside the
  // welcome page's centred words) above the bar.
  ASSERT_TRUE(pumpUntil([&] {
    std::filesystem::remove(screenshot);
    if (std::system(("import -window " + std::to_string(windowId) + " " + screenshot.string()).c_str()) != 0)
      return false;
    auto image = Cairo::ImageSurface::create_from_png(screenshot.string());
    return pixelAt(image, 4, image->get_height() / 2) == 0xF9F6F0 &&
           pixelAt(image, image->get_width() - 4, image->get_height() - 4) == 0xEBE1D5;
  }, std::chrono::seconds(30))) << programErrors();
}

}  // namespace
}  // namespace vandrelle::testkit
