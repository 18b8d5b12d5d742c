#pragma once

#include <cairomm/surface.h>
#include <sigc++/signal.h>

#include <array>
#include <map>
#include <string>

namespace vandrelle {

// One of the four pictures that turn the composition rings into a piggy
// bank, placed against the rings' a × a square in parts of a: its left and
// top edges (outside the square is allowed), its side, and its rotation in
// radians about its own centre.
struct CompositionPicture {
  const char* assetPath;
  double left;
  double top;
  double side;
  double rotation;
};

// Tail, the two ears and the nose.
extern const std::array<CompositionPicture, 4> kCompositionPictures;

// The file of an application asset ("assets/nose.png"): under the folder
// VANDRELLE_ASSET_DIR names when it is set and not empty (the folder that
// holds "assets/"), else beside the program.
std::string applicationAssetFile(const std::string& assetPath);

// The pictures as Cairo surfaces, each file read once per process on a
// background thread. A file that is missing or unreadable stays absent, so
// its place is left empty.
//
// Threads: main loop only; the files are read off it.
class CompositionPictureCache {
 public:
  static CompositionPictureCache& instance();

  // The picture of the asset's file, or null while it loads or when it
  // could not be read; the first ask starts the read.
  Cairo::RefPtr<Cairo::ImageSurface> picture(const char* assetPath);
  // Emitted on the main loop when a read has finished.
  sigc::signal<void()>& signalLoaded() { return loaded_; }

 private:
  struct Entry {
    bool done = false;
    Cairo::RefPtr<Cairo::ImageSurface> surface;  // null when unreadable
  };
  std::map<std::string, Entry> byFile_;
  sigc::signal<void()> loaded_;
};

}  // namespace vandrelle
