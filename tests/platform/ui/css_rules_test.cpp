// Where CSS rules go: the screen-wide sets, and a widget's own rules.

#include <glibmm/error.h>
#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/label.h>

#include <string>

#include "platform/ui/screen_css.h"
#include "platform/ui/widget_css.h"
#include "tests/support/screen_test.h"

namespace vandrelle {
namespace {

class CssRulesTest : public testkit::ScreenTest {
 protected:
  static int paddingLeft(Gtk::Widget& widget) {
    return widget.get_style_context()->get_padding(widget.get_state_flags()).get_left();
  }

  Gtk::Label& labelOfClass(const std::string& styleClass) {
    auto* label = Gtk::manage(new Gtk::Label(styleClass));
    label->get_style_context()->add_class(styleClass);
    box_.pack_start(*label);
    return *label;
  }

  Gtk::Box box_;
};

TEST_F(CssRulesTest, EverySetReachesTheScreenAndALaterSetWinsOverAnEarlierOne) {
  addScreenCss(".css-test-first { padding-left: 3px; } .css-test-kept { padding-left: 4px; }");
  addScreenCss(".css-test-first { padding-left: 7px; } .css-test-second { padding-left: 5px; }");
  auto& first = labelOfClass("css-test-first");
  auto& kept = labelOfClass("css-test-kept");
  auto& second = labelOfClass("css-test-second");
  showInWindow(box_);
  EXPECT_EQ(7, paddingLeft(first));
  EXPECT_EQ(4, paddingLeft(kept));
  EXPECT_EQ(5, paddingLeft(second));
}

TEST_F(CssRulesTest, ASetThatDoesNotParseIsRefusedAndLeavesTheOthersInForce) {
  addScreenCss(".css-test-before { padding-left: 6px; }");
  EXPECT_THROW(addScreenCss(".css-test-broken { padding-left: nonsense; }"), Glib::Error);
  auto& before = labelOfClass("css-test-before");
  auto& broken = labelOfClass("css-test-broken");
  showInWindow(box_);
  EXPECT_EQ(6, paddingLeft(before));
  EXPECT_EQ(0, paddingLeft(broken));
}

TEST_F(CssRulesTest, WidgetsGivenTheSameDeclarationsEachTakeThemAndNoOtherWidgetDoes) {
  Gtk::Label first("first"), second("second"), other("other"), plain("plain");
  addWidgetCss(first, "padding-left: 9px;");
  addWidgetCss(second, "padding-left: 9px;");
  addWidgetCss(other, "padding-left: 2px;");
  for (Gtk::Label* label : {&first, &second, &other, &plain}) box_.pack_start(*label);
  showInWindow(box_);
  EXPECT_EQ(9, paddingLeft(first));
  EXPECT_EQ(9, paddingLeft(second));
  EXPECT_EQ(2, paddingLeft(other));
  EXPECT_EQ(0, paddingLeft(plain));
}

TEST_F(CssRulesTest, AWidgetsOwnRulesMatchByTheirSelectorsAndReachNoOtherWidget) {
  Gtk::Button button;
  Gtk::Label inButton("in a button"), alone("alone"), plain("plain");
  const std::string rules = "button label { padding-left: 8px; }";
  addWidgetRules(inButton, rules);
  addWidgetRules(alone, rules);
  button.add(inButton);
  box_.pack_start(button);
  box_.pack_start(alone);
  box_.pack_start(plain);
  showInWindow(box_);
  EXPECT_EQ(8, paddingLeft(inButton));
  EXPECT_EQ(0, paddingLeft(alone));
  EXPECT_EQ(0, paddingLeft(plain));
}

}  // namespace
}  // namespace vandrelle
