/*
 * Drives the welcome page of a user without accounts with real input. A table of rows, one per way
 * of pressing, is run against the add-account button, and each row expects the shell to move to
 * the net-worth page. The fixture builds the home screen, shows it and waits for the welcome state
 * before any row runs.
 */
#include <string>
#include <vector>

#include "app/shell/page_index.h"
#include "app/providers/providers.h"
#include "app/screens/home/home_screen.h"
#include "platform/ui/widget_finder.h"
#include "tests/app/screens/controls/page_control_table.h"
#include "tests/support/main_loop_pump.h"
#include "tests/support/screen_world.h"

namespace vandrelle::testkit {
// Named, not anonymous: the tables of several screens share a unity batch.
namespace welcome_table {

class WelcomeControls;
using Row = ControlRow<WelcomeControls>;

// The home page of a user without accounts: the welcome page alone.
class WelcomeControls : public ScreenWorldTest, public ::testing::WithParamInterface<Row> {
 protected:
  void SetUp() override {
    page_ = Gtk::manage(new HomeScreen(world_.context()));
    world_.show(*page_);
    // Rows press a control that exists only once the welcome state shows. Setup fails here rather
    // than letting each row time out on a missing button.
    ASSERT_TRUE(pumpUntil([&] { return page_->showsWelcome(); }));
  }

 public:
  Gtk::Window& window() { return world_.window(); }
  Gtk::Widget& addAccount() {
    Gtk::Widget& button = WidgetFinder::requireByName(*page_, "add_account_button");
    // The button is waited for on screen before it is handed to the row that presses it.
    EXPECT_TRUE(waitUntilOnScreen(button));
    return button;
  }
  bool showsNetWorth() { return world_.container().read(currentIndexProvider) == page_index::kNetWorth; }

 private:
  HomeScreen* page_ = nullptr;  // managed by the world's window
};

std::vector<Row> rows() {
  std::vector<Row> table;
  // One row per way of pressing: a pointer click, Return and space. All press the same button and
  // all expect the net-worth page.
  for (const Press& press : {Press::pointer(), Press::key(GDK_KEY_Return), Press::key(GDK_KEY_space)})
    table.push_back({"AddAccount", press, [](auto& t) -> Gtk::Widget& { return t.addAccount(); },
                     [](auto& t) { return t.showsNetWorth(); }});
  return table;
}

TEST_P(WelcomeControls, APressDoesWhatItsRowSays) { runControlRow(*this, window(), GetParam(), "welcome"); }

INSTANTIATE_TEST_SUITE_P(Table, WelcomeControls, ::testing::ValuesIn(rows()), controlRowName<Row>);

}  // namespace welcome_table
}  // namespace vandrelle::testkit
