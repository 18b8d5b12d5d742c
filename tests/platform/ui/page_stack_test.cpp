#include "platform/ui/page_stack.h"

#include <gtkmm/label.h>

#include "platform/ui/widget_finder.h"
#include "tests/support/destruction_watch.h"
#include "tests/support/main_loop_pump.h"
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

}  // namespace
}  // namespace vandrelle
