#include "platform/ui/page_stack.h"

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/label.h>

#include "platform/ui/widget_finder.h"
#include "tests/support/destruction_watch.h"
#include "tests/support/main_loop_pump.h"
#include "tests/support/real_input.h"
#include "tests/support/screen_test.h"

namespace vandrelle {
namespace {

using testkit::pumpUntil;

class PageStackTest : public testkit::ScreenTest {};

Gtk::Label& page(const char* text) {
  auto* label = Gtk::manage(new Gtk::Label(text));
  label->set_name(text);
  return *label;
}

TEST_F(PageStackTest, ShowsEachFreshPageAndDropsTheOldOneAfterTheFade) {
  PageStack stack;
  stack.showPage("home", page("home page"));
  showInWindow(stack);
  EXPECT_EQ(1u, stack.get_children().size());

  stack.showPage("settings", page("settings page"));
  EXPECT_EQ("settings page", WidgetFinder::labelText(*stack.currentPage()));
  ASSERT_TRUE(pumpUntil([&] { return stack.get_children().size() == 1; }));
  EXPECT_EQ(nullptr, WidgetFinder::findByName(stack, "home page"));

  // The same name again is a new page, not the old one kept.
  stack.showPage("settings", page("settings again"));
  ASSERT_TRUE(pumpUntil([&] { return stack.get_children().size() == 1; }));
  EXPECT_EQ("settings again", WidgetFinder::labelText(*stack.currentPage()));
}

TEST_F(PageStackTest, DestroysTheDroppedPages) {
  PageStack stack;
  auto& home = page("home page");
  stack.showPage("home", home);
  showInWindow(stack);
  testkit::DestructionWatch homeWatch(home);

  auto& settings = page("settings page");
  stack.showPage("settings", settings);
  testkit::DestructionWatch settingsWatch(settings);
  EXPECT_FALSE(homeWatch.destroyed()) << "the old page fades out first";
  EXPECT_TRUE(pumpUntil([&] { return homeWatch.destroyed(); })) << "faded out";

  // Under the same name the old page gives way at once, and goes too.
  stack.showPage("settings", page("settings again"));
  EXPECT_TRUE(pumpUntil([&] { return settingsWatch.destroyed(); })) << "replaced under its name";
}

// The page that fades out is still a child of the stack, with its controls
// mapped; Tab, pressed as a person presses it, must pass over them. The new
// page here has nothing to focus yet (as while its entrance has not begun),
// so the focus goes on to the control after the stack.
TEST_F(PageStackTest, TabDuringTheFadeNeverReachesThePageFadingOut) {
  Gtk::Box column(Gtk::ORIENTATION_VERTICAL, 0);
  PageStack stack;
  auto& home = *Gtk::manage(new Gtk::Button("Home button"));
  stack.showPage("home", home);
  Gtk::Button after("After the pages");
  column.pack_start(stack, Gtk::PACK_EXPAND_WIDGET);
  column.pack_start(after, Gtk::PACK_SHRINK);
  showInWindow(column);
  // A shown window focuses its first control; the Tab below gives the focus.
  window_->unset_focus();

  stack.showPage("settings", page("settings page"));
  ASSERT_TRUE(stack.get_transition_running()) << "the old page must still be fading out";
  testkit::pressKeyThroughX(*window_, GDK_KEY_Tab);
  ASSERT_TRUE(pumpUntil([&] { return testkit::focusedWidget(*window_) != nullptr; }));
  EXPECT_EQ(&after, testkit::focusedWidget(*window_)) << "the focus went to the page fading out";
}

}  // namespace
}  // namespace vandrelle
