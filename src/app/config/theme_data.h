#pragma once

#include <memory>

namespace vandrelle {

enum class Brightness { light, dark };

// Something a theme carries besides its brightness; the app's palette is one.
class ThemeExtension {
 public:
  virtual ~ThemeExtension() = default;
  // Extensions carry no state of their own; subclasses compare their fields.
  bool operator==(const ThemeExtension&) const = default;
};

// A theme: its brightness and its one extension (the palette, normally).
struct ThemeData {
  Brightness brightness = Brightness::light;
  std::shared_ptr<const ThemeExtension> extension;  // may be null
};

}  // namespace vandrelle
