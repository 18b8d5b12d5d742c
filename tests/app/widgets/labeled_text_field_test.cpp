/*
 * Tests LabeledTextField. It checks that the label, prefix and text are shown and that the entry
 * takes its accessible name from the label. It checks that typing is reported and that Enter runs
 * the submit action. It also checks, from pixels grabbed off the screen, that a prefix is drawn
 * inside the field's bordered box in both themes without making the box taller.
 */
#include "app/widgets/labeled_text_field.h"

#include <gtkmm/box.h>

#include "app/widgets/theme_host.h"
#include "platform/ui/widget_finder.h"
#include "tests/support/drawn_contrast.h"
#include "tests/support/main_loop_pump.h"
#include "tests/support/screen_test.h"

namespace vandrelle {
namespace {

class LabeledTextFieldTest : public testkit::ScreenTest {};

TEST_F(LabeledTextFieldTest, ShowsLabelPrefixAndTextAndNamesTheEntryByItsLabel) {
  // Options are given by designated initialisers; the prefix is shown as its own label beside the
  // entry.
  auto* field = Gtk::manage(new LabeledTextField("amount", "Amount", "12.50", {.prefix = "€ ", .numeric = true}));
  showInWindow(*field);
  EXPECT_EQ("Amount", WidgetFinder::labelText(*field, "amount_label"));
  EXPECT_NE(nullptr, WidgetFinder::findLabelWithText(*field, "€ "));
  EXPECT_EQ("12.50", field->text());
  EXPECT_EQ("Amount", std::string(field->entry().get_accessible()->get_name()));
}

TEST_F(LabeledTextFieldTest, EnterRunsTheFormsActionAndTypingIsReported) {
  int submitted = 0;
  std::string changed;
  auto* box = Gtk::manage(new Gtk::Box(Gtk::ORIENTATION_VERTICAL));
  auto* field = Gtk::manage(new LabeledTextField(
      "description", "Description", "",
      {.onSubmit = [&] { ++submitted; }, .onChanged = [&](const std::string& text) { changed = text; }}));
  box->pack_start(*field, Gtk::PACK_SHRINK);
  showInWindow(*box);
  field->entry().grab_focus();
  // setText() from code is reported through onChanged right away, with no turn of the main loop
  // needed.
  field->setText("Coffee");
  EXPECT_EQ("Coffee", changed);
  WidgetFinder::pressKey(*window_, GDK_KEY_Return);
  // The submit action runs from the key event, so the main loop is pumped until it has been
  // counted once.
  EXPECT_TRUE(testkit::pumpUntil([&] { return submitted == 1; }));
}

// The prefix stands inside the field's box: the fill runs on under it, the
// border passes round it, and the box is as high as one without a prefix.
TEST_F(LabeledTextFieldTest, ThePrefixStandsInsideTheBox) {
  auto* box = Gtk::manage(new Gtk::Box(Gtk::ORIENTATION_VERTICAL, 16));
  auto* prefixed = Gtk::manage(new LabeledTextField("amount", "Amount", "12.50", {.prefix = "€ ", .numeric = true}));
  auto* plain = Gtk::manage(new LabeledTextField("note", "Note", "", {}));
  box->pack_start(*prefixed, Gtk::PACK_SHRINK);
  box->pack_start(*plain, Gtk::PACK_SHRINK);
  showInWindow(*box);
  for (const auto& [theme, name] : {std::pair{&AppTheme::lightTheme(), "light"}, {&AppTheme::darkTheme(), "dark"}}) {
    SCOPED_TRACE(name);
    ThemeHost::instance().apply(*theme);
    ASSERT_TRUE(testkit::waitUntilThemeSettled(*box));
    auto& prefix = WidgetFinder::requireByName(*prefixed, "amount_prefix");
    // The prefix's parent is taken as the field's box, whose fill and border are sampled below.
    auto& frame = *prefix.get_parent();
    const auto prefixPlace = testkit::placeWithin(prefix, *box);
    const auto framePlace = testkit::placeWithin(frame, *box);
    const auto image = testkit::grabFromScreen(*box, std::string("prefixed_field_") + name + ".png");
    // Samples one row, through the vertical middle of the prefix.
    const int middle = prefixPlace.get_y() + prefixPlace.get_height() / 2;
    // The last column of the frame, taken as its right border.
    const int right = framePlace.get_x() + framePlace.get_width() - 1;
    // A pixel 4 px inside the right border and one 2 px left of the prefix share the fill colour,
    // so the fill runs on under and past the prefix.
    EXPECT_EQ(testkit::pixelAt(image, right - 4, middle), testkit::pixelAt(image, prefixPlace.get_x() - 2, middle));
    EXPECT_EQ(testkit::pixelAt(image, right, middle), testkit::pixelAt(image, framePlace.get_x(), middle));
    // The border must differ from the fill; otherwise the two checks above could pass on a box
    // with no visible border.
    EXPECT_NE(testkit::pixelAt(image, right, middle), testkit::pixelAt(image, right - 4, middle));
    // The prefix starts more than 4 px inside the box's left edge, so it sits inside the border
    // rather than on it.
    EXPECT_GT(prefixPlace.get_x(), framePlace.get_x() + 4);
    EXPECT_EQ(plain->entry().get_allocated_height(), framePlace.get_height());
  }
  // Puts the light theme back, since ThemeHost is shared with the tests that run after this one.
  ThemeHost::instance().apply(AppTheme::lightTheme());
}

}  // namespace
}  // namespace vandrelle
