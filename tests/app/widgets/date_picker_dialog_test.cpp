/*
 * Tests the date picker dialog that showDatePickerDialog opens on the modal host. It covers the
 * day the dialog starts on, the midnight value it returns, moves made with real X key presses, the
 * dimming of the neighbouring months' days, closing without an answer, and the allowed range. The
 * fixture opens the dialog over an empty page and keeps the task that will carry the answer;
 * answer() pumps the main loop until that task finishes. Each test opens the dialog, acts on it
 * and then reads answer(), which is nullopt when the dialog closed without a pick.
 */
#include "app/widgets/date_picker_dialog.h"

#include <gtkmm/box.h>

#include <optional>

#include "app/widgets/theme_host.h"
#include "platform/clock/iso_date_time.h"
#include "platform/ui/widget_finder.h"
#include "tests/support/drawn_contrast.h"
#include "tests/support/main_loop_pump.h"
#include "tests/support/real_input.h"
#include "tests/support/screen_test.h"
#include "tests/support/screen_world.h"

namespace vandrelle {
namespace {

using std::chrono::local_days;
using testkit::pumpUntil;

// Truncates a local date to whole days, the form that shownDay and DayRange hold.
local_days day(int year, unsigned month, unsigned dayOfMonth) {
  return std::chrono::floor<std::chrono::days>(localDate(year, month, dayOfMonth));
}

class DatePickerDialogTest : public testkit::ScreenWorldTest {
 protected:
  // Opens the picker over an empty page and waits until it is drawn.
  DatePickerDialog& open(LocalDateTime initial, LocalDateTime first, LocalDateTime last) {
    world_.show(*Gtk::manage(new Gtk::Box()));
    // The task sits in an optional so that each open in a loop can replace it.
    answer_ = showDatePickerDialog(world_.modalHost(), initial, first, last);
    auto* dialog = dynamic_cast<DatePickerDialog*>(world_.modalHost().topContent());
    if (!dialog) throw std::runtime_error("no date picker was opened");
    EXPECT_TRUE(testkit::waitUntilOnScreen(*dialog));
    return *dialog;
  }

  // answer_ is dereferenced here, so open must have been called first.
  std::optional<LocalDateTime> answer() { return testkit::pumpWait(*answer_); }

  std::optional<Task<std::optional<LocalDateTime>>> answer_;
};

TEST_F(DatePickerDialogTest, OpensOnTheInitialDayAndGivesThePickedDayAtMidnight) {
  auto& dialog = open(localDateTime(2026, 12, 14, 12, 30, 0), localDate(1900, 1, 1), localDate(2027, 12, 14));
  EXPECT_EQ(day(2026, 12, 14), dialog.shownDay());
  // After the shown day is moved, OK returns it at 00:00 even though the initial value was 12:30,
  // and it closes the dialog.
  dialog.showDay(day(2026, 3, 5));
  ASSERT_TRUE(WidgetFinder::activate(dialog, "date_picker_ok"));
  EXPECT_EQ("2026-03-05T00:00:00.000", toIsoString(*answer()));
  EXPECT_EQ(0u, world_.modalHost().depth());
}

// Through the X server, arrows on the calendar move the selected day itself,
// across months, so Enter takes the day the person sees marked.
TEST_F(DatePickerDialogTest, ArrowKeysMoveTheSelectedDayAndEnterTakesIt) {
  // Left and Right cross a month boundary by one day; Up and Down move a week, from 3 December
  // back to 26 November and from 28 December on to 4 January 2027.
  const struct {
    guint key;
    local_days from;
    local_days to;
  } kCases[] = {{GDK_KEY_Left, day(2026, 12, 1), day(2026, 11, 30)},
                {GDK_KEY_Right, day(2026, 11, 30), day(2026, 12, 1)},
                {GDK_KEY_Up, day(2026, 12, 3), day(2026, 11, 26)},
                {GDK_KEY_Down, day(2026, 12, 28), day(2027, 1, 4)}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(toIsoString(LocalDateTime(c.from)) + " key " + std::to_string(c.key));
    auto& dialog = open(LocalDateTime(c.from), localDate(1900, 1, 1), localDate(2027, 12, 14));
    auto& calendar = WidgetFinder::requireByName(dialog, "date_picker_calendar");
    // The window needs the X input focus so that the key presses reach it, and the dialog's own
    // focus must start on the calendar.
    ASSERT_TRUE(testkit::focusForKeys(world_.window()));
    ASSERT_TRUE(pumpUntil([&] { return world_.window().get_focus() == &calendar; })) << "the dialog opens on its calendar";
    testkit::pressKeyThroughX(world_.window(), c.key);
    ASSERT_TRUE(pumpUntil([&] { return dialog.shownDay() == c.to; }));
    testkit::pressKeyThroughX(world_.window(), GDK_KEY_Return);
    EXPECT_EQ(LocalDateTime(c.to), answer());
  }
}

// December 2026 begins on a Tuesday: the first week shows 29 and 30
// November in its first two columns, dimmed beside this month's days.
TEST_F(DatePickerDialogTest, TheNeighbouringMonthsDaysAreDimmed) {
  for (const auto& [theme, name] : kThemes) {
    SCOPED_TRACE(name);
    ThemeHost::instance().apply(*theme());
    auto& dialog = open(localDate(2026, 12, 14), localDate(1900, 1, 1), localDate(2027, 12, 14));
    auto& calendar = WidgetFinder::requireByName(dialog, "date_picker_calendar");
    ASSERT_TRUE(testkit::waitForNextFrame(calendar));
    const auto image = testkit::grabFromScreen(calendar, std::string("date_picker_calendar_") + name + ".png");
    const int width = calendar.get_allocated_width();
    const Gdk::Rectangle whole(0, 0, width, calendar.get_allocated_height());
    // The most common colour is taken as the background, and ink is measured against it.
    const Color fill = testkit::mostCommonColour(image, whole);
    const auto under = [fill](int, int) { return fill; };
    const auto lines = testkit::measureInkLines(image, whole, under);
    ASSERT_GE(lines.size(), 8u);  // the month and year, the week days, six weeks
    // The last six lines are the weeks, so the sixth from the end is the first week. With a
    // Sunday-first week, column 0 holds 29 November and column 3 holds 2 December.
    const auto& firstWeek = lines[lines.size() - 6];
    const auto cell = [&](int column) {
      // Each column is width / 7 wide; the contrast of its first ink line measures the digits, or
      // 0 for an empty cell.
      const Gdk::Rectangle area(width * column / 7, firstWeek.top, width / 7, firstWeek.height());
      const auto ink = testkit::measureInkLines(image, area, under);
      return ink.empty() ? 0.0 : ink.front().contrast;
    };
    const double neighbour = cell(0);
    const double ours = cell(3);
    // The neighbouring month's day must reach less than 70% of the contrast of a day in this
    // month.
    EXPECT_LT(neighbour, ours * 0.7) << neighbour << " against " << ours;
    EXPECT_GT(neighbour, 1.5);  // dimmed, still there
    closeAll();
  }
  // Puts the light theme back, so later tests start from it.
  ThemeHost::instance().apply(AppTheme::lightTheme());
}

TEST_F(DatePickerDialogTest, CancelScrimAndEscapeGiveNothing) {
  // Each way of closing gives no pick, so answer() is nullopt and the modal stack empties.
  for (const char* way : {"cancel", "scrim", "escape"}) {
    auto& dialog = open(localDate(2026, 12, 14), localDate(1900, 1, 1), localDate(2027, 12, 14));
    dialog.showDay(day(2026, 3, 5));
    if (std::string(way) == "cancel") {
      ASSERT_TRUE(WidgetFinder::activate(dialog, "date_picker_cancel"));
    } else if (std::string(way) == "scrim") {
      ASSERT_TRUE(world_.modalHost().dismissTop());
    } else {
      WidgetFinder::pressKey(world_.window(), GDK_KEY_Escape);
    }
    EXPECT_EQ(std::nullopt, answer()) << way;
    EXPECT_TRUE(pumpUntil([&] { return world_.modalHost().depth() == 0; })) << way;
  }
}

TEST_F(DatePickerDialogTest, EnterOnTheCalendarPicksTheShownDay) {
  auto& dialog = open(localDate(2026, 12, 14), localDate(1900, 1, 1), localDate(2027, 12, 14));
  dialog.showDay(day(2026, 1, 2));
  // Return, without a press on OK, picks the shown day at midnight.
  WidgetFinder::pressKey(world_.window(), GDK_KEY_Return);
  EXPECT_EQ("2026-01-02T00:00:00.000", toIsoString(*answer()));
}

TEST_F(DatePickerDialogTest, ADayOutsideTheRangeCannotBePicked) {
  auto& dialog = open(localDate(2026, 12, 14), localDate(2026, 1, 1), localDate(2026, 12, 31));
  auto& ok = WidgetFinder::requireByName(dialog, "date_picker_ok");
  // 1 January 2027 lies past the last allowed day, 31 December 2026, so OK is insensitive; the
  // first allowed day makes it sensitive again, so both bounds are inclusive.
  dialog.showDay(day(2027, 1, 1));
  EXPECT_FALSE(ok.get_sensitive());
  dialog.showDay(day(2026, 1, 1));
  EXPECT_TRUE(ok.get_sensitive());
}

TEST_F(DatePickerDialogTest, TheRangeAlwaysHoldsTheInitialDay) {
  struct Case {
    LocalDateTime initial, first, last;
    local_days wantFirst, wantLast;
  };
  // DayRange::around widens the range to hold the initial day: 1 June 1890 moves the first day
  // down, and 1 June 2030 at 18:00 moves the last day up to that day with its time dropped.
  const Case cases[] = {
      {localDate(2026, 6, 1), localDate(1900, 1, 1), localDate(2027, 1, 1), day(1900, 1, 1), day(2027, 1, 1)},
      {localDate(1890, 6, 1), localDate(1900, 1, 1), localDate(2027, 1, 1), day(1890, 6, 1), day(2027, 1, 1)},
      {localDateTime(2030, 6, 1, 18, 0, 0), localDate(1900, 1, 1), localDate(2027, 1, 1), day(1900, 1, 1),
       day(2030, 6, 1)},
  };
  for (const auto& c : cases) {
    const auto range = DayRange::around(c.initial, c.first, c.last);
    EXPECT_EQ(c.wantFirst, range.first) << toIsoString(c.initial);
    EXPECT_EQ(c.wantLast, range.last) << toIsoString(c.initial);
  }
}

}  // namespace
}  // namespace vandrelle
