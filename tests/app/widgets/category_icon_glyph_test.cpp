/*
 * Checks that the icon font the app packages is the one Pango loads. It also checks that every
 * default category's stored icon code point, once passed through packagedIconCodePoint, is a glyph
 * that font has and draws without Pango's empty box. IconFontProbe loads the font from the default
 * Pango Cairo font map and answers both questions. The last test pins stored code points and shows
 * that code points which need no mapping come back unchanged.
 */
#include <pango/pangocairo.h>

#include <memory>
#include <string>

#include "app/models/category.h"
#include "app/widgets/icon_font_glyphs.h"
#include "app/widgets/material_icon.h"
#include "tests/support/screen_test.h"

namespace vandrelle {
namespace {

// Lets unique_ptr drop a GObject reference through g_object_unref, for objects whose creating call
// hands the caller a reference.
template <class T>
struct GObjectDeleter {
  void operator()(T* object) const { g_object_unref(object); }
};
template <class T>
using GObjectPtr = std::unique_ptr<T, GObjectDeleter<T>>;

// How the "Material Icons" font draws a code point: whether the font itself
// has it, and whether Pango had to draw the empty box for it.
class IconFontProbe {
 public:
  // Members are initialized in declaration order, and font_ comes last because it needs the map,
  // the context and the description. Reordering the fields would load the font from members not
  // yet set.
  IconFontProbe()
      : fontMap_(pango_cairo_font_map_get_default()),
        context_(pango_font_map_create_context(fontMap_)),
        description_(pango_font_description_from_string("Material Icons 22px")),
        font_(pango_font_map_load_font(fontMap_, context_.get(), description_)) {}
  // Only the description is freed here: the context and the font release themselves through
  // GObjectPtr, and the map is not owned.
  ~IconFontProbe() { pango_font_description_free(description_); }

  std::string family() const {
    // pango_font_describe returns a new description, so the family is copied into a string before
    // that description is freed.
    PangoFontDescription* loaded = pango_font_describe(font_.get());
    std::string name = pango_font_description_get_family(loaded);
    pango_font_description_free(loaded);
    return name;
  }

  bool fontHas(std::uint32_t codePoint) const { return pango_font_has_char(font_.get(), codePoint); }

  // Lays the text out with the same description and counts the glyphs Pango found in no font,
  // which it draws as the empty box. Zero means every character was drawn.
  int unknownGlyphs(const std::string& text) const {
    GObjectPtr<PangoLayout> layout(pango_layout_new(context_.get()));
    pango_layout_set_font_description(layout.get(), description_);
    pango_layout_set_text(layout.get(), text.c_str(), -1);
    return pango_layout_get_unknown_glyphs_count(layout.get());
  }

 private:
  PangoFontMap* fontMap_;  // not owned: the process's default map
  GObjectPtr<PangoContext> context_;
  PangoFontDescription* description_;
  GObjectPtr<PangoFont> font_;
};

TEST(CategoryIconGlyph, EveryDefaultCategoryDrawsAGlyphOfThePackagedFont) {
  testkit::initGtkForTests();
  IconFontProbe probe;
  // Pango substitutes another family when the requested one is missing, so without this check the
  // glyph checks below would test the fallback font.
  ASSERT_EQ("Material Icons", probe.family()) << "the packaged icon font is not installed";
  for (const Category& category : Category::defaultCategories()) {
    const std::uint32_t stored = category.icon().codePoint();
    EXPECT_TRUE(probe.fontHas(packagedIconCodePoint(stored))) << category.name() << " " << std::hex << stored;
    EXPECT_EQ(0, probe.unknownGlyphs(MaterialIcon::glyph(stored))) << category.name() << " draws the empty box";
  }
}

TEST(CategoryIconGlyph, TheSavingsGoalIconDrawsThePackagedSavingsGlyph) {
  testkit::initGtkForTests();
  IconFontProbe probe;
  EXPECT_EQ(0xE2EBu, packagedIconCodePoint(0xE559));
  EXPECT_TRUE(probe.fontHas(packagedIconCodePoint(0xE559)));
}

TEST(CategoryIconGlyph, StoredCodePointsStayAndOthersDrawAsStored) {
  EXPECT_EQ(0xF02C7u, Category::getByName("Salary").icon().codePoint());
  EXPECT_EQ(0xF8D9u, Category::getByName("Others").icon().codePoint());
  EXPECT_EQ(0xE5CCu, packagedIconCodePoint(0xE5CC));  // already in the font
  // A code point with no mapping comes back as it was stored.
  EXPECT_EQ(0x10FFFDu, packagedIconCodePoint(0x10FFFD));
}

}  // namespace
}  // namespace vandrelle
