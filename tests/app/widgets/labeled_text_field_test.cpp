#include "app/widgets/labeled_text_field.h"

#include <gtkmm/box.h>

#include "platform/ui/widget_finder.h"
#include "tests/support/main_loop_pump.h"
#include "tests/support/screen_test.h"

namespace vandrelle {
namespace {

class LabeledTextFieldTest : public testkit::ScreenTest {};

TEST_F(LabeledTextFieldTest, ShowsLabelPrefixAndTextAndNamesTheEntryByItsLabel) {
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
  field->setText("Coffee");
  EXPECT_EQ("Coffee", changed);
  WidgetFinder::pressKey(*window_, GDK_KEY_Return);
  EXPECT_TRUE(testkit::pumpUntil([&] { return submitted == 1; }));
}

}  // namespace
}  // namespace vandrelle
