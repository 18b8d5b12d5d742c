#include "app/widgets/charts/composition_pictures.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "platform/async/executor.h"

namespace vandrelle {

// Rules for the left edge: the tail's left edge at -0.15a; each other
// picture's right edge so far from the square's right edge (negative:
// beyond it), so left = 1 - offset - side.
const std::array<CompositionPicture, 4> kCompositionPictures{{
    {"assets/tail-removebg-preview.png", -0.15, 0.35, 0.2, -0.2},
    {"assets/ear1-removebg-preview.png", 1 - 0.28 - 0.18, -0.1, 0.18, -0.2},
    {"assets/ear2-removebg-preview.png", 1 + 0.02 - 0.18, 0.08, 0.18, 0.3},
    {"assets/nose-removebg-preview.png", 1 + 0.12 - 0.16, 0.45, 0.16, 0.1},
}};

namespace {

std::filesystem::path programFolder() {
  std::error_code error;
  const auto program = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::filesystem::path() : program.parent_path();
}

// Off the main loop: the surface, or null for a file that is missing or
// not a readable PNG.
std::shared_ptr<Cairo::RefPtr<Cairo::ImageSurface>> readPicture(const std::string& file) {
  auto surface = std::make_shared<Cairo::RefPtr<Cairo::ImageSurface>>();
  if (!std::filesystem::is_regular_file(file)) return surface;
  try {
    *surface = Cairo::ImageSurface::create_from_png(file);
  } catch (const std::exception&) {
    surface->clear();
  }
  return surface;
}

}  // namespace

std::string applicationAssetFile(const std::string& assetPath) {
  const char* folder = std::getenv("VANDRELLE_ASSET_DIR");
  const std::filesystem::path root = folder && *folder ? std::filesystem::path(folder) : programFolder();
  return (root / assetPath).string();
}

CompositionPictureCache& CompositionPictureCache::instance() {
  static CompositionPictureCache cache;
  return cache;
}

Cairo::RefPtr<Cairo::ImageSurface> CompositionPictureCache::picture(const char* assetPath) {
  const std::string file = applicationAssetFile(assetPath);
  const auto [it, inserted] = byFile_.try_emplace(file);
  if (inserted) {
    // The cache lives until exit, so the continuation may refer to it.
    Executor::background().run([file] { return readPicture(file); }).then([this, file](auto surface) {
      Entry& entry = byFile_[file];
      entry.done = true;
      entry.surface = *surface;
      loaded_.emit();
    });
  }
  return it->second.surface;
}

}  // namespace vandrelle
