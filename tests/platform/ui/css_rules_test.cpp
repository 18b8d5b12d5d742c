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

// Labels are packed into box_ and shown through ScreenTest's showInWindow before their computed
// style is read.
class CssRulesTest : public testkit::ScreenTest {
 protected:
  static int paddingLeft(Gtk::Widget& widget) {
    // Reads the padding the style context resolves for the widget's current state flags.
    return widget.get_style_context()->get_padding(widget.get_state_flags()).get_left();
  }

  Gtk::Label& labelOfClass(const std::string& styleClass) {
    // Gtk::manage lets box_ own the label once it is packed.
    auto* label = Gtk::manage(new Gtk::Label(styleClass));
    label->get_style_context()->add_class(styleClass);
    box_.pack_start(*label);
    return *label;
  }

  Gtk::Box box_;
};

// Declared after the start's installation, as a test's sets are: each waits
// until something asks for one of them.
TEST_F(CssRulesTest, EveryDeclaredSetReachesTheScreenAtOnceAndALaterSetWinsOverAnEarlierOne) {
  static const ScreenRules first(".css-test-first { padding-left: 3px; } .css-test-kept { padding-left: 4px; }");
  static const ScreenRules second(".css-test-first { padding-left: 7px; } .css-test-second { padding-left: 5px; }");
  first.install();  // puts the second set on too: one parse for every pending set
  auto& firstLabel = labelOfClass("css-test-first");
  auto& kept = labelOfClass("css-test-kept");
  auto& secondLabel = labelOfClass("css-test-second");
  showInWindow(box_);
  // 7, not 3: both sets style .css-test-first, and the rule in the later-declared set wins. The
  // kept rule exists only in the first set, so it keeps its 4.
  EXPECT_EQ(7, paddingLeft(firstLabel));
  EXPECT_EQ(4, paddingLeft(kept));
  EXPECT_EQ(5, paddingLeft(secondLabel));
}

TEST_F(CssRulesTest, ASetThatDoesNotParseIsRefusedAndLeavesTheOthersInForce) {
  static const ScreenRules before(".css-test-before { padding-left: 6px; }");
  static const ScreenRules broken(".css-test-broken { padding-left: nonsense; }");
  static const ScreenRules after(".css-test-after { padding-left: 2px; }");
  // Installing one set parses the pending ones too, including the broken set, so this throws even
  // though after is valid. Afterwards after's rule is still in force, giving 2, while the broken
  // set is refused.
  EXPECT_THROW(after.install(), Glib::Error);
  // The broken set was already refused, so installing before no longer fails.
  EXPECT_NO_THROW(before.install());
  auto& beforeLabel = labelOfClass("css-test-before");
  auto& brokenLabel = labelOfClass("css-test-broken");
  auto& afterLabel = labelOfClass("css-test-after");
  showInWindow(box_);
  EXPECT_EQ(6, paddingLeft(beforeLabel));
  // 0 is the label's padding when no rule reaches it.
  EXPECT_EQ(0, paddingLeft(brokenLabel));
  EXPECT_EQ(2, paddingLeft(afterLabel));
}

TEST_F(CssRulesTest, WidgetsGivenTheSameDeclarationsEachTakeThemAndNoOtherWidgetDoes) {
  Gtk::Label first("first"), second("second"), other("other"), plain("plain");
  // addWidgetCss takes bare declarations. The same text given to two widgets applies to each of
  // them and to no widget without it.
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
  // addWidgetRules takes full rules with selectors. Only inButton sits inside a button, so "button
  // label" matches it alone, even though alone was given the same rules.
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
