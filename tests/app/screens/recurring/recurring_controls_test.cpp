/*
 * Table-driven checks that each control on the recurring page does its job whether it is pressed
 * with the pointer or with a key. Each Row has a name, a Press, a function that reaches the
 * control from a freshly seeded page, and a check. Some rows also have a function returning the
 * popup the control opens. RecurringControls seeds two series and shows the page in SetUp. Its
 * public helpers let row lambdas open menus, sheets, pickers and confirmations and read back the
 * stored series. A single TEST_P hands each row with the window to runControlRow.
 */
#include <gtkmm/calendar.h>
#include <gtkmm/comboboxtext.h>
#include <gtkmm/menu.h>
#include <gtkmm/togglebutton.h>

#include <vector>

#include "app/shell/page_index.h"
#include "app/providers/providers.h"
#include "app/widgets/labeled_text_field.h"
#include "platform/clock/iso_date_time.h"
#include "platform/ui/widget_finder.h"
#include "tests/app/screens/recurring/recurring_page_fixture.h"
#include "tests/app/screens/controls/page_control_table.h"
#include "tests/support/main_loop_pump.h"
#include "tests/support/real_input.h"

namespace vandrelle::testkit {
// Named, not anonymous: the tables of several screens share a unity batch.
namespace recurring_table {

// The forward declaration lets Row name RecurringControls before the class body is seen.
class RecurringControls;
using Row = ControlRow<RecurringControls>;

// A page with an account, an active series "Gym" and a paused one "Radio".
class RecurringControls : public RecurringPageTest, public ::testing::WithParamInterface<Row> {
 protected:
  // Two cards must be on screen before any row runs. Selecting the recurring page index lets the
  // back-arrow row see the index change to kMore.
  void SetUp() override {
    world_.seedAccount(ScreenWorld::account("a"));
    seedSeries(series("g", "Gym", localDate(2026, 12, 1)));
    seedSeries(series("r", "Radio", localDate(2026, 12, 2), false));
    showPage();
    ASSERT_TRUE(waitForCards(2));
    showPageIndex(world_.container(), page_index::kRecurring);
  }

 public:
  using RecurringPageTest::card;
  using RecurringPageTest::storedSeries;
  Gtk::Window& window() { return world_.window(); }
  Gtk::Widget& on(Gtk::Widget& root, const std::string& name) { return WidgetFinder::requireByName(root, name); }
  Gtk::Widget& onPage(const std::string& name) { return on(*page_, name); }
  Gtk::Widget* top() { return world_.modalHost().topContent(); }
  // Sheets title themselves with sheet_title and confirmations with confirmation_title. The
  // function gives an empty string when nothing is on top, so row checks can compare it at any
  // time.
  std::string topTitle() {
    Gtk::Widget* content = top();
    if (!content) return "";
    auto* title = WidgetFinder::findByName(*content, "sheet_title");
    if (!title) title = WidgetFinder::findByName(*content, "confirmation_title");
    return title ? WidgetFinder::labelText(*title) : "";
  }
  int pageIndex() { return world_.container().read(currentIndexProvider); }
  // Returns nullopt once a series is deleted, which the delete rows use to tell confirm from
  // cancel.
  std::optional<RecurringTransaction> stored(const std::string& id) {
    for (const auto& s : storedSeries())
      if (s.id() == id) return s;
    return std::nullopt;
  }

  Gtk::Widget& menuButtonOf(const std::string& description) { return on(card(description), "series_menu_button"); }
  // Opens the card's menu as a person does (a click, or Tab and Enter) and
  // returns the entry; with the keyboard the entry is selected with Down.
  Gtk::Widget& menuEntry(const std::string& description, const std::string& label, bool byKeyboard) {
    RecurringSeriesCard& found = card(description);
    Gtk::Widget& button = on(found, "series_menu_button");
    // Both branches wait for the menu to map. The keyboard branch then moves the selection to the
    // entry with arrow keys, so its row's press is Press::here rather than another Tab.
    if (byKeyboard) {
      EXPECT_TRUE(openUntilOnScreen(found.menu(), [&] { pressThroughX(window(), button, Press::key(GDK_KEY_Return)); }));
    } else {
      EXPECT_TRUE(openUntilOnScreen(found.menu(), [&] { pressThroughX(window(), button, Press::pointer()); }));
    }
    Gtk::Widget& entry = on(found.menu(), "series_menu_" + label);
    if (byKeyboard) EXPECT_TRUE(selectWithArrows(window(), found.menu(), entry));
    return entry;
  }
  // The sheet of "+", opened by a click; the keyboard starts in its first field.
  RecurringSheetPanel& newSheet() {
    clickCentre(onPage("recurring_add_button"));
    EXPECT_TRUE(pumpUntil([&] { return top() != nullptr; }));
    auto& sheet = dynamic_cast<RecurringSheetPanel&>(on(*top(), "recurring_sheet"));
    EXPECT_TRUE(waitUntilSheetIsUp(*top(), world_.modalHost()));
    return sheet;
  }
  Gtk::ComboBox& comboOf(const std::string& field) {
    return dynamic_cast<Gtk::ComboBox&>(on(*top(), field));
  }
  Gtk::Widget& filledSheetButton() {
    RecurringSheetPanel& sheet = newSheet();
    // Typing only works once a widget has focus, and the sheet is expected to place it in the
    // description field.
    EXPECT_TRUE(pumpUntil([&] { return window().get_focus() != nullptr; }));
    EXPECT_TRUE(focusIsWithin(window(), on(sheet, "description"))) << "the sheet opens on its first field";
    typeThroughX(window(), "Rent");
    pressKeyThroughX(window(), GDK_KEY_Tab);
    typeThroughX(window(), "800.5");
    auto& amount = dynamic_cast<LabeledTextField&>(on(sheet, "amount"));
    // Waits for the typed amount to arrive before handing back Save, so the press never races the
    // typing.
    EXPECT_TRUE(pumpUntil([&] { return amount.text() == "800.5"; })) << amount.text();
    return on(sheet, "save_button");
  }
  // The sheet with only an amount typed, in its second field.
  Gtk::Widget& sheetButtonWithoutDescription() {
    RecurringSheetPanel& sheet = newSheet();
    // Tab skips the description and leaves it empty, so saving should mark that field refused and
    // store nothing, leaving 2 series.
    pressKeyThroughX(window(), GDK_KEY_Tab);
    typeThroughX(window(), "12.5");
    auto& amount = dynamic_cast<LabeledTextField&>(on(sheet, "amount"));
    EXPECT_TRUE(pumpUntil([&] { return amount.text() == "12.5"; })) << amount.text();
    return on(sheet, "save_button");
  }
  // Returns false when nothing is on top or the named widget is not a LabeledTextField.
  bool refused(const std::string& field) {
    auto* found = top() ? dynamic_cast<LabeledTextField*>(WidgetFinder::findByName(*top(), field)) : nullptr;
    return found && found->isRefused();
  }
  // The date picker of the sheet's first-date row, opened by a click.
  Gtk::Widget& pickerControl(const std::string& name) {
    RecurringSheetPanel& sheet = newSheet();
    clickCentre(on(sheet, "first_date_row"));
    EXPECT_TRUE(pumpUntil([&] { return top() && WidgetFinder::findByName(*top(), "date_picker"); }));
    Gtk::Widget& control = on(*top(), name);
    EXPECT_TRUE(waitUntilOnScreen(control));
    // Records the day shown when the picker opens, so the DatePickerCalendar row can expect one
    // day earlier after Left.
    pickedBefore_ = pickedDay();
    return control;
  }
  // Returns 0 when no calendar is on top. Gtk::Calendar::get_date fills all three values, but only
  // the day is returned.
  unsigned pickedDay() {
    auto* calendar = top() ? dynamic_cast<Gtk::Calendar*>(WidgetFinder::findByName(*top(), "date_picker_calendar")) : nullptr;
    if (!calendar) return 0;
    guint year = 0, month = 0, day = 0;
    calendar->get_date(year, month, day);
    return day;
  }
  bool backOnTheSheet() { return top() && WidgetFinder::findByName(*top(), "recurring_sheet"); }
  unsigned pickedBefore_ = 0;
  // The first series described "Rent" decides the result, and its amount must be exactly 800.5 as
  // typed.
  bool storedRent() {
    for (const auto& s : storedSeries())
      if (s.description() == "Rent") return s.amount() == 800.5;
    return false;
  }
  // Always opens Gym's Delete by pointer, so the confirmation rows test only the answer buttons.
  Gtk::Widget& deleteAnswer(const std::string& name) {
    Gtk::Widget& entry = menuEntry("Gym", "Delete", false);
    clickCentre(entry);
    EXPECT_TRUE(pumpUntil([&] { return topTitle() == "Delete Recurring Transaction"; }));
    return on(*top(), name);
  }
};

Gtk::Widget* comboPopup(RecurringControls& t, const std::string& field) { return &popupMenuOf(t.comboOf(field)); }

// The first loop adds the same 14 rows once for a pointer click and once for Return, giving 28
// rows. Later rows repeat names but differ in their press.
std::vector<Row> rows() {
  std::vector<Row> table;
  for (const Press& press : {Press::pointer(), Press::key(GDK_KEY_Return)}) {
    const bool keys = press.way != PressBy::pointer;
    table.push_back({"BackArrow", press, [](auto& t) -> Gtk::Widget& { return t.onPage("back_button"); },
                     [](auto& t) { return t.pageIndex() == page_index::kMore; }});
    table.push_back({"AddButton", press, [](auto& t) -> Gtk::Widget& { return t.onPage("recurring_add_button"); },
                     [](auto& t) { return t.topTitle() == "New Recurring Transaction"; }});
    table.push_back({"MenuButton", press, [](auto& t) -> Gtk::Widget& { return t.menuButtonOf("Gym"); },
                     [](auto& t) { return t.card("Gym").menu().get_mapped(); },
                     [](auto& t) -> Gtk::Widget* { return &t.card("Gym").menu(); }});
    // Menu entries are reached by menuEntry, which already selects them in keyboard rows, so those
    // rows press Return where the selection is.
    const Press entryPress = keys ? Press::here(GDK_KEY_Return) : press;
    table.push_back({"MenuEdit", entryPress,
                     [keys](auto& t) -> Gtk::Widget& { return t.menuEntry("Gym", "Edit", keys); },
                     [](auto& t) { return t.topTitle() == "Edit Recurring Transaction"; }});
    table.push_back({"MenuPause", entryPress,
                     [keys](auto& t) -> Gtk::Widget& { return t.menuEntry("Gym", "Pause", keys); },
                     [](auto& t) { return !t.stored("g")->isActive(); }});
    table.push_back({"MenuResume", entryPress,
                     [keys](auto& t) -> Gtk::Widget& { return t.menuEntry("Radio", "Resume", keys); },
                     [](auto& t) { return t.stored("r")->isActive(); }});
    table.push_back({"MenuDelete", entryPress,
                     [keys](auto& t) -> Gtk::Widget& { return t.menuEntry("Gym", "Delete", keys); },
                     [](auto& t) { return t.topTitle() == "Delete Recurring Transaction"; }});
    table.push_back({"ConfirmDelete", press,
                     [](auto& t) -> Gtk::Widget& { return t.deleteAnswer("confirmation_delete"); },
                     [](auto& t) { return !t.stored("g") && t.top() == nullptr; }});
    table.push_back({"CancelDelete", press,
                     [](auto& t) -> Gtk::Widget& { return t.deleteAnswer("confirmation_cancel"); },
                     [](auto& t) { return t.top() == nullptr && t.stored("g").has_value(); }});
    table.push_back({"SheetCreate", press, [](auto& t) -> Gtk::Widget& { return t.filledSheetButton(); },
                     [](auto& t) { return t.storedRent() && t.top() == nullptr; }});
    table.push_back({"SheetCreateWithoutDescription", press,
                     [](auto& t) -> Gtk::Widget& { return t.sheetButtonWithoutDescription(); },
                     [](auto& t) { return t.refused("description") && t.storedSeries().size() == 2; }});
    table.push_back({"DatePickerOk", press, [](auto& t) -> Gtk::Widget& { return t.pickerControl("date_picker_ok"); },
                     [](auto& t) { return t.backOnTheSheet(); }});
    table.push_back({"DatePickerCancel", press,
                     [](auto& t) -> Gtk::Widget& { return t.pickerControl("date_picker_cancel"); },
                     [](auto& t) { return t.backOnTheSheet(); }});
    table.push_back({"SheetFirstDate", press,
                     [](auto& t) -> Gtk::Widget& { return t.on(t.newSheet(), "first_date_row"); },
                     [](auto& t) { return t.top() && WidgetFinder::findByName(*t.top(), "date_picker"); }});
  }
  // Drop-downs are tried with Space, not Return, for each of the three combos, giving 6 more rows.
  for (const Press& press : {Press::pointer(), Press::key(GDK_KEY_space)}) {
    for (const char* field : {"category", "account", "frequency"}) {
      std::string name = field;
      // Capitalises the field for the row name: "category" gives "SheetCategoryDropDown".
      name[0] = static_cast<char>(std::toupper(name[0]));
      table.push_back({"Sheet" + name + "DropDown", press,
                       [field](auto& t) -> Gtk::Widget& {
                         t.newSheet();
                         return t.comboOf(field);
                       },
                       [field](auto& t) { return popupMenuOf(t.comboOf(field)).get_mapped(); },
                       [field](auto& t) { return comboPopup(t, field); }});
    }
  }
  // Escape closes what is on top, writing nothing.
  table.push_back({"Sheet", Press::here(GDK_KEY_Escape),
                   [](auto& t) -> Gtk::Widget& { return t.filledSheetButton(); },
                   [](auto& t) { return !t.top() && !t.storedRent() && t.storedSeries().size() == 2; }});
  // Shift+Tab from the first field wraps to the sheet's last control.
  table.push_back({"SheetFirstField", Press::here(GDK_KEY_Tab, GDK_SHIFT_MASK),
                   [](auto& t) -> Gtk::Widget& {
                     // Waits for focus to settle in the description before handing over its entry,
                     // so Shift+Tab starts from the first field.
                     RecurringSheetPanel& sheet = t.newSheet();
                     EXPECT_TRUE(pumpUntil([&] { return focusIsWithin(t.window(), t.on(sheet, "description")); }));
                     return dynamic_cast<LabeledTextField&>(t.on(sheet, "description")).entry();
                   },
                   [](auto& t) { return focusIsWithin(t.window(), t.on(*t.top(), "save_button")); }});
  // Escape on the delete confirmation acts like Cancel and keeps Gym stored.
  table.push_back({"DeleteConfirmation", Press::here(GDK_KEY_Escape),
                   [](auto& t) -> Gtk::Widget& { return t.deleteAnswer("confirmation_cancel"); },
                   [](auto& t) { return !t.top() && t.stored("g").has_value(); }});
  table.push_back({"SheetCategoryEntry", Press::pointer(),
                   [](auto& t) -> Gtk::Widget& {
                     t.newSheet();
                     Gtk::Menu& popup = popupMenuOf(t.comboOf("category"));
                     EXPECT_TRUE(openUntilOnScreen(popup, [&] { clickCentre(t.comboOf("category")); }));
                     // Returns the popup's second item, which the check expects as active row 1.
                     // at() throws if the popup has fewer than two items.
                     return *popup.get_children().at(1);
                   },
                   [](auto& t) { return t.comboOf("category").get_active_row_number() == 1; }});
  // In the calendar the arrows move the chosen day from the one shown.
  table.push_back({"DatePickerCalendar", Press::key(GDK_KEY_Left),
                   [](auto& t) -> Gtk::Widget& { return t.pickerControl("date_picker_calendar"); },
                   [](auto& t) { return t.pickedDay() == t.pickedBefore_ - 1; }});
  // Clicking kind_1 directly selects income, and the draft's isIncome flag shows it.
  table.push_back({"SheetIncomeSegment", Press::pointer(),
                   [](auto& t) -> Gtk::Widget& { return t.on(t.newSheet(), "kind_1"); },
                   [](auto& t) {
                     return dynamic_cast<RecurringSheetPanel&>(t.on(*t.top(), "recurring_sheet")).draft().isIncome;
                   }});
  // Right from kind_0 should move the segment to income, the same result as clicking kind_1.
  table.push_back({"SheetIncomeSegment", Press::key(GDK_KEY_Right),
                   [](auto& t) -> Gtk::Widget& { return t.on(t.newSheet(), "kind_0"); },
                   [](auto& t) {
                     return dynamic_cast<RecurringSheetPanel&>(t.on(*t.top(), "recurring_sheet")).draft().isIncome;
                   }});
  return table;
}

TEST_P(RecurringControls, APressDoesWhatItsRowSays) {
  runControlRow(*this, window(), GetParam(), "recurring");
}

// controlRowName builds each instance's name from its row.
INSTANTIATE_TEST_SUITE_P(Table, RecurringControls, ::testing::ValuesIn(rows()), controlRowName<Row>);

}  // namespace recurring_table
}  // namespace vandrelle::testkit
