// Starts the real program, the host with the real application library, under
// a private X server and session bus, against the local backend server on
// the port the build's settings name, with a fresh data home.
#include <gtest/gtest.h>
#include <cairomm/surface.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "tests/host/host_process.h"
#include "tests/support/private_session_bus.h"
#include "tests/host/private_x_server.h"
#include "tests/support/local_http_server.h"
#include "tests/support/main_loop_pump.h"
#include "tests/support/screen_test.h"
#include "tests/support/temp_data_home.h"
#include "tools/devbackend/dev_backend_server.h"

namespace vandrelle::testkit {
namespace {

std::string readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The colour of one pixel as 0xRRGGBB.
std::uint32_t pixelAt(const Cairo::RefPtr<Cairo::ImageSurface>& image, int x, int y) {
  const auto* row = image->get_data() + y * image->get_stride();
  const auto* argb = reinterpret_cast<const std::uint32_t*>(row) + x;
  return *argb & 0xFFFFFF;
}

class RealProgram : public ::testing::Test {
 protected:
  TempDirectory folder_;
  PrivateXServer xServer_;
  PrivateSessionBus bus_;
};

TEST_F(RealProgram, AFreshStartShowsTheHomePageAndCreatesTheStoreAndThePreferences) {
  std::unique_ptr<devbackend::DevBackendServer> backend;
  try {
    backend = std::make_unique<devbackend::DevBackendServer>(devbackend::DevBackendOptions{
        .port = VANDRELLE_DEVBACKEND_PORT,
        .dataFile = folder_.path() / "devbackend.db",
        .anonKey = VANDRELLE_DEVBACKEND_ANON_KEY,
        .jwtSecret = VANDRELLE_DEVBACKEND_JWT_SECRET});
  } catch (const std::exception& error) {
    FAIL() << "the local backend's port " << VANDRELLE_DEVBACKEND_PORT << " is taken: " << error.what();
  }
  backend->start();

  const auto dataHome = folder_.path() / "data";
  const auto support = dataHome / "app.vandrelle.Vandrelle";
  const auto stderrFile = folder_.path() / "stderr";
  // The update check asks a local server, which has no manifest.
  testkit::LocalHttpServer updateHost;
  HostProcess program({}, {{"XDG_DATA_HOME", dataHome.string()}, {"VANDRELLE_UPDATE_HOST", updateHost.baseUrl()}},
                      stderrFile);

  std::optional<WindowState> window;
  unsigned long windowId = 0;
  ASSERT_TRUE(pumpUntil([&] {
    const auto windows = hostWindows(program.pid());
    if (windows.size() != 1 || !windowState(windows.front()).viewable) return false;
    windowId = windows.front();
    window = windowState(windowId);
    return true;
  })) << readFile(stderrFile);
  EXPECT_EQ("vandrelle", window->name);

  // The anonymous session is stored once the sign-in answered.
  ASSERT_TRUE(pumpUntil([&] {
    return std::filesystem::exists(support / "vandrelle_drift.db") &&
           readFile(support / "preferences.json").find("auth-token") != std::string::npos;
  })) << readFile(stderrFile) << "\npreferences: " << readFile(support / "preferences.json");

  // After the shell's first frame the update check asks for the manifest.
  ASSERT_TRUE(pumpUntil([&] {
    const auto requests = updateHost.requests();
    return requests.size() == 1 && requests.front().target == "/latest.json";
  })) << readFile(stderrFile);

  const auto screenshot = artifactsDirectory() / "real_program_fresh_start.png";
  // The window draws its home page: the light page background above the bar.
  ASSERT_TRUE(pumpUntil([&] {
    std::filesystem::remove(screenshot);
    if (std::system(("import -window " + std::to_string(windowId) + " " + screenshot.string()).c_str()) != 0)
      return false;
    auto image = Cairo::ImageSurface::create_from_png(screenshot.string());
    return pixelAt(image, image->get_width() / 2, image->get_height() / 2) == 0xF9F6F0 &&
           pixelAt(image, image->get_width() - 4, image->get_height() - 4) == 0xEBE1D5;
  }, std::chrono::seconds(30))) << readFile(stderrFile);
}

}  // namespace
}  // namespace vandrelle::testkit
