/*
 * Drives MonthPickerDialog inside a test screen world. show returns an answer that
 * testkit::pumpWait resolves by running the main loop, and widgets are found by name under the
 * modal host. The tests check the allowed span of months and years, picking the current month, and
 * that cancelling or dismissing the top modal answers nullopt.
 */
#include "app/widgets/charts/month_picker_dialog.h"

#include <gtest/gtest.h>
#include <gtkmm/label.h>

#include <string>

#include "platform/clock/iso_date_time.h"
#include "platform/ui/widget_finder.h"
#include "tests/support/main_loop_pump.h"
#include "tests/support/screen_world.h"

namespace vandrelle {
namespace {

class MonthPickerDialogTest : public testkit::ScreenWorldTest {
 protected:
  // Shows a plain label as the base screen, so the dialog opens above existing content.
  MonthPickerDialogTest() { world_.show(*Gtk::manage(new Gtk::Label("Overview"))); }

  // Looks the picker up again on each call, through the modal host.
  Gtk::Widget& picker() { return WidgetFinder::requireByName(world_.modalHost(), "month_picker"); }
  bool sensitive(const std::string& name) { return WidgetFinder::requireByName(picker(), name).is_sensitive(); }
};

TEST_F(MonthPickerDialogTest, NoMonthAfterTheCurrentOneAndNoYearBefore2000) {
  // With now in January 2024, only January is enabled, and the next year cannot be reached.
  auto answer = MonthPickerDialog::show(world_.modalHost(), localDateTime(2024, 1, 15, 10, 0, 0));
  EXPECT_EQ("2024", WidgetFinder::labelText(picker(), "month_picker_year"));
  EXPECT_TRUE(sensitive("month_picker_month_1"));
  for (int month = 2; month <= 12; ++month) EXPECT_FALSE(sensitive("month_picker_month_" + std::to_string(month))) << month;
  EXPECT_FALSE(sensitive("month_picker_next_year"));

  // In 2023 every month lies before now, so all twelve months are enabled and the next-year button
  // comes back.
  ASSERT_TRUE(WidgetFinder::activate(picker(), "month_picker_previous_year"));
  for (int month = 1; month <= 12; ++month) EXPECT_TRUE(sensitive("month_picker_month_" + std::to_string(month))) << month;
  EXPECT_TRUE(sensitive("month_picker_next_year"));

  // Twenty-three more presses reach 2000, where the previous-year button is disabled.
  for (int year = 2023; year > 2000; --year) ASSERT_TRUE(WidgetFinder::activate(picker(), "month_picker_previous_year"));
  EXPECT_EQ("2000", WidgetFinder::labelText(picker(), "month_picker_year"));
  EXPECT_FALSE(sensitive("month_picker_previous_year"));
  ASSERT_TRUE(WidgetFinder::activate(picker(), "month_picker_month_1"));
  // The picked month is answered as a "YYYY-MM" key.
  EXPECT_EQ(std::optional<std::string>("2000-01"), testkit::pumpWait(answer));
}

TEST_F(MonthPickerDialogTest, CurrentMonthCanBePicked) {
  auto answer = MonthPickerDialog::show(world_.modalHost(), localDateTime(2024, 1, 15, 10, 0, 0));
  ASSERT_TRUE(WidgetFinder::activate(picker(), "month_picker_month_1"));
  EXPECT_EQ(std::optional<std::string>("2024-01"), testkit::pumpWait(answer));
}

TEST_F(MonthPickerDialogTest, CancelScrimAndEscapeAnswerNothing) {
  auto cancelled = MonthPickerDialog::show(world_.modalHost(), localDate(2024, 1, 15));
  ASSERT_TRUE(WidgetFinder::activate(picker(), "month_picker_cancel"));
  EXPECT_EQ(std::nullopt, testkit::pumpWait(cancelled));
  auto dismissed = MonthPickerDialog::show(world_.modalHost(), localDate(2024, 1, 15));
  // Dismissing the top modal stands in for a scrim tap or Escape, and the test expects it to
  // report that a modal was closed.
  ASSERT_TRUE(world_.modalHost().dismissTop());
  EXPECT_EQ(std::nullopt, testkit::pumpWait(dismissed));
}

}  // namespace
}  // namespace vandrelle
