/*
 * Runs the bank-linking page's back arrow through the shared control table. Each row shows the
 * page in a screen world and presses the arrow by pointer, by Return or by space. It then expects
 * the More page to be the current index.
 */
#include <string>
#include <vector>

#include "app/shell/page_index.h"
#include "app/providers/providers.h"
#include "app/screens/bank_link_screen.h"
#include "platform/ui/widget_finder.h"
#include "tests/app/screens/controls/page_control_table.h"
#include "tests/support/main_loop_pump.h"
#include "tests/support/screen_world.h"

namespace vandrelle::testkit {
// Named, not anonymous: the tables of several screens share a unity batch.
namespace bank_link_table {

class BankLinkControls;
using Row = ControlRow<BankLinkControls>;

// The bank-linking page, reached from the More page.
class BankLinkControls : public ScreenWorldTest, public ::testing::WithParamInterface<Row> {
 protected:
  // The bank-linking index is set after the page is shown, so a return to More is a change that
  // the row's check can observe.
  void SetUp() override {
    page_ = Gtk::manage(new BankLinkScreen(world_.context()));
    world_.show(*page_);
    showPageIndex(world_.container(), page_index::kBankLinking);
  }

 public:
  Gtk::Window& window() { return world_.window(); }
  Gtk::Widget& back() { return WidgetFinder::requireByName(*page_, "back_button"); }
  // The row's check: the container's current index has moved to the More page.
  bool showsMore() { return world_.container().read(currentIndexProvider) == page_index::kMore; }

 private:
  BankLinkScreen* page_ = nullptr;  // managed by the world's window
};

std::vector<Row> rows() {
  std::vector<Row> table;
  // One row per kind of press. All three reach the same arrow and use the same check.
  for (const Press& press : {Press::pointer(), Press::key(GDK_KEY_Return), Press::key(GDK_KEY_space)})
    table.push_back({"BackArrow", press, [](auto& t) -> Gtk::Widget& { return t.back(); },
                     [](auto& t) { return t.showsMore(); }});
  return table;
}

TEST_P(BankLinkControls, APressDoesWhatItsRowSays) { runControlRow(*this, window(), GetParam(), "bank_link"); }

INSTANTIATE_TEST_SUITE_P(Table, BankLinkControls, ::testing::ValuesIn(rows()), controlRowName<Row>);

}  // namespace bank_link_table
}  // namespace vandrelle::testkit
