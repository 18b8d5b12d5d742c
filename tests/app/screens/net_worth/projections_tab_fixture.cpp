/*
 * Test helpers that drive the projections tab as a user would. showTab must run first, because
 * every other helper goes through tab_. openDialog and typeValue find the open dialog as the modal
 * host's top content. They then pump the main loop until that dialog opens or closes, so callers
 * read settled values.
 */
#include "tests/app/screens/net_worth/projections_tab_fixture.h"

#include "app/screens/net_worth/typed_value_dialog.h"
#include "platform/ui/widget_finder.h"
#include "tests/support/main_loop_pump.h"

namespace vandrelle::testkit {

ProjectionsTab& ProjectionsTabTest::showTab(int width, int height) {
  tab_ = Gtk::manage(new ProjectionsTab(world_.context()));
  world_.show(*tab_, width, height);
  // Waits for the history section to leave its loading face, so tests never start against a
  // spinner.
  EXPECT_TRUE(pumpUntil([&] { return tab_->history().face() != AsyncSectionFrame::Face::loading; }));
  EXPECT_TRUE(pumpPending());
  return *tab_;
}

void ProjectionsTabTest::slide(projections::AssumptionField field, double position) {
  tab_->row(field).slider().set_value(position);
}

std::string ProjectionsTabTest::openDialog(projections::AssumptionField field) {
  WidgetFinder::activate(tab_->row(field).valueButton());
  EXPECT_TRUE(pumpUntil([&] { return dialogOpen(); }));
  // The dynamic_cast throws std::bad_cast if something other than a TypedValuePanel sits on top.
  auto& panel = dynamic_cast<TypedValuePanel&>(*world_.modalHost().topContent());
  return panel.entry().get_text();
}

void ProjectionsTabTest::typeValue(projections::AssumptionField field, const std::string& text) {
  openDialog(field);
  auto& panel = dynamic_cast<TypedValuePanel&>(*world_.modalHost().topContent());
  panel.entry().set_text(text);
  WidgetFinder::activate(panel, "typed_value_apply");
  // After Apply, waiting for the dialog to close and then pumping pending events lets the tab
  // redraw before callers read its rows.
  EXPECT_TRUE(pumpUntil([&] { return !dialogOpen(); }));
  EXPECT_TRUE(pumpPending());
}

void ProjectionsTabTest::seedBalance(const std::string& id, double balance, const std::string& currency) {
  world_.seedAccount(Account({.id = id, .name = "Account " + id, .type = "checking", .balance = balance,
                              .currency = currency}));
}

std::string ProjectionsTabTest::summaryText(const std::string& name) { return WidgetFinder::labelText(*tab_, name); }

}  // namespace vandrelle::testkit
