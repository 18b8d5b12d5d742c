/*
 * Exercises ModalHost, which holds a page's content and stacks routes of three kinds over it, each
 * with a scrim. presentAnswering pushes a route whose button answers 42 through ModalAnswer. Tests
 * then click, press keys or dismiss, and check the task's result and depth(). ModalFocusTest puts
 * a focusable button below the routes and sends real key presses through the X server. It checks
 * the first focus, Tab order held inside the route, focus given back on close, and Space and
 * Escape.
 */
#include "platform/ui/modal_host.h"

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/comboboxtext.h>
#include <gtkmm/entry.h>
#include <gtkmm/label.h>

#include <string>
#include <vector>

#include "platform/ui/widget_finder.h"
#include "tests/support/destruction_watch.h"
#include "tests/support/main_loop_pump.h"
#include "tests/support/real_input.h"
#include "tests/support/screen_test.h"

namespace vandrelle {
namespace {

using testkit::pumpUntil;
using testkit::pumpWait;

class ModalHostTest : public testkit::ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    host_.setContent(*Gtk::manage(new Gtk::Label("underneath")));
    showInWindow(host_);
  }

  // A route whose content answers 42 when its button is clicked.
  Task<std::optional<int>> presentAnswering(ModalKind kind) {
    // The builder receives the route's ModalAnswer. The task yields the given value, or nullopt
    // when the route is dismissed with no answer.
    return host_.present<int>(kind, [](const ModalAnswer<int>& answer) {
      auto* button = Gtk::manage(new Gtk::Button("Answer"));
      button->set_name("answer_button");
      // The handler holds its own copy of the answer, so it can still answer after the builder
      // returns.
      button->signal_clicked().connect([answer] { answer.give(42); });
      return button;
    });
  }

  Gtk::Widget& topScrim() {
    // Takes the last showing scrim in the list findAllByName returns and throws when none is
    // showing. This keeps a hidden or closing scrim from being used.
    auto scrims = WidgetFinder::findAllByName(host_, "modal_scrim");
    for (auto it = scrims.rbegin(); it != scrims.rend(); ++it)
      if (WidgetFinder::isShowing(**it)) return **it;
    throw std::runtime_error("no scrim showing");
  }

  ModalHost host_;
};

TEST_F(ModalHostTest, NewContentDestroysTheContentItReplaces) {
  auto* first = Gtk::manage(new Gtk::Label("first page"));
  host_.setContent(*first);
  // The watch is attached while the label is still in the host. Replacing it destroys the label,
  // possibly later, which is why the test pumps until destroyed.
  testkit::DestructionWatch firstWatch(*first);
  host_.setContent(*Gtk::manage(new Gtk::Label("second page")));
  EXPECT_EQ("second page", WidgetFinder::labelText(*host_.get_child()));
  EXPECT_TRUE(pumpUntil([&] { return firstWatch.destroyed(); }));
}

TEST_F(ModalHostTest, ContentAnswersThroughItsRoute) {
  for (ModalKind kind : {ModalKind::page, ModalKind::sheet, ModalKind::dialog}) {
    auto answer = presentAnswering(kind);
    ASSERT_EQ(1u, host_.depth());
    // The content may be built after present returns, so the test pumps until its button exists.
    ASSERT_TRUE(pumpUntil([&] { return WidgetFinder::findByName(*host_.topContent(), "answer_button"); }));
    ASSERT_TRUE(testkit::waitUntilOnScreen(*host_.topContent()));
    if (kind == ModalKind::sheet) {
      // A sheet slides in; clicking before it is fully up could miss the button.
      ASSERT_TRUE(testkit::waitUntilSheetIsUp(*host_.topContent(), host_));
    }
    WidgetFinder::click(WidgetFinder::requireByName(*host_.topContent(), "answer_button"));
    // The kind is printed to tell the three runs apart.
    EXPECT_EQ(std::optional<int>(42), pumpWait(answer)) << static_cast<int>(kind);
    // Answering removes the route, so the next kind starts from an empty stack.
    EXPECT_EQ(0u, host_.depth());
  }
}

TEST_F(ModalHostTest, ScrimClickDismissesWithNoAnswer) {
  auto answer = presentAnswering(ModalKind::dialog);
  ASSERT_TRUE(testkit::waitUntilOnScreen(topScrim()));
  // The click lands on the top scrim at (10, 10). A dismissal without an answer yields nullopt and
  // empties the stack.
  WidgetFinder::clickAt(topScrim(), 10, 10);
  EXPECT_EQ(std::nullopt, pumpWait(answer));
  EXPECT_EQ(0u, host_.depth());
}

// A sheet keeps room above its panel as a margin; through the X server, a
// click there lands on the dimmed page and dismisses, one on the panel's
// own background does not.
TEST_F(ModalHostTest, AClickAboveASheetsPanelDismissesAndOneOnThePanelDoesNot) {
  // This builder never answers, so only a dismissal can end the task.
  auto answer = host_.present<int>(ModalKind::sheet, [](const ModalAnswer<int>&) {
    auto* panel = Gtk::manage(new Gtk::Box(Gtk::ORIENTATION_VERTICAL));
    panel->set_name("panel");
    panel->set_margin_top(60);
    panel->pack_start(*Gtk::manage(new Gtk::Label("a sheet")), Gtk::PACK_SHRINK);
    panel->set_size_request(-1, 200);
    return panel;
  });
  auto& panel = WidgetFinder::requireByName(*host_.topContent(), "panel");
  ASSERT_TRUE(testkit::waitUntilSheetIsUp(*host_.topContent(), host_));
  // The click lands inside the panel, 10 px above its bottom edge, which is its own background.
  testkit::clickWithPointer(panel, 10, panel.get_allocated_height() - 10);
  // Waits for the click to be handled, so the depth check is not made too early.
  ASSERT_TRUE(testkit::settleInput(panel));
  EXPECT_EQ(1u, host_.depth()) << "a click on the panel keeps the sheet";
  // y -20 is above the panel's top, inside its 60 px margin, where the click reaches the dimmed
  // page.
  testkit::clickWithPointer(panel, panel.get_allocated_width() / 2, -20);
  EXPECT_EQ(std::nullopt, pumpWait(answer));
  EXPECT_EQ(0u, host_.depth());
}

TEST_F(ModalHostTest, EscapeDismissesOnlyTheTopRoute) {
  // A sheet with a dialog above it gives depth 2. Escape must close only the dialog and leave the
  // sheet's task pending.
  auto below = presentAnswering(ModalKind::sheet);
  auto above = presentAnswering(ModalKind::dialog);
  ASSERT_TRUE(testkit::waitUntilOnScreen(*host_.topContent()));
  WidgetFinder::pressKey(*window_, GDK_KEY_Escape);
  EXPECT_EQ(std::nullopt, pumpWait(above));
  EXPECT_EQ(1u, host_.depth());
  EXPECT_FALSE(below.isReady());
  WidgetFinder::pressKey(*window_, GDK_KEY_Escape);
  EXPECT_EQ(std::nullopt, pumpWait(below));
}

TEST_F(ModalHostTest, SpinnerIgnoresEscapeAndClosesFromCode) {
  // The returned handle is what close needs to remove this spinner.
  const auto spinner = host_.showSpinner();
  ASSERT_TRUE(testkit::waitUntilOnScreen(*host_.topContent()));
  WidgetFinder::pressKey(*window_, GDK_KEY_Escape);
  // Escape leaves the spinner in place; only the close call ends it.
  EXPECT_EQ(1u, host_.depth());
  host_.close(spinner);
  EXPECT_EQ(0u, host_.depth());
}

TEST_F(ModalHostTest, ClosedRouteWidgetsGoAfterTheSlide) {
  auto answer = presentAnswering(ModalKind::sheet);
  ASSERT_TRUE(pumpUntil([&] { return WidgetFinder::findByName(host_, "answer_button") != nullptr; }));
  // The route's widgets stay in the host during the slide out, so the test pumps until the button
  // is gone.
  host_.dismissTop();
  ASSERT_TRUE(pumpUntil([&] { return WidgetFinder::findByName(host_, "answer_button") == nullptr; }));
  EXPECT_EQ(std::nullopt, pumpWait(answer));
}

// A form as the app's sheets and dialogs hold them: a title, two fields and
// two buttons, named in reading order.
Gtk::Widget& formOfTwoFields(bool withFields) {
  // Spacing of 8 px between rows. Without fields, the first focusable widget is cancel_button.
  auto* form = Gtk::manage(new Gtk::Box(Gtk::ORIENTATION_VERTICAL, 8));
  form->pack_start(*Gtk::manage(new Gtk::Label("A form")), Gtk::PACK_SHRINK);
  if (withFields) {
    for (const char* name : {"first_field", "second_field"}) {
      auto* entry = Gtk::manage(new Gtk::Entry());
      entry->set_name(name);
      form->pack_start(*entry, Gtk::PACK_SHRINK);
    }
  }
  auto* buttons = Gtk::manage(new Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 8));
  for (const char* name : {"cancel_button", "save_button"}) {
    auto* button = Gtk::manage(new Gtk::Button(name));
    button->set_name(name);
    buttons->pack_start(*button, Gtk::PACK_EXPAND_WIDGET);
  }
  form->pack_start(*buttons, Gtk::PACK_SHRINK);
  return *form;
}

std::string focusName(Gtk::Window& window) {
  Gtk::Widget* focus = window.get_focus();
  // Gives a readable name for failure messages when nothing in the window has focus.
  return focus ? focus->get_name() : "the window itself";
}

class ModalFocusTest : public ModalHostTest {
 protected:
  void SetUp() override {
    ModalHostTest::SetUp();
    // Something focusable below the routes, where focus must not go.
    auto* below = Gtk::manage(new Gtk::Button("below"));
    below->set_name("below_button");
    // Replaces the label set in ModalHostTest::SetUp, destroying it.
    host_.setContent(*below);
    ASSERT_TRUE(testkit::waitUntilOnScreen(*below));
    // The window must take keyboard input for keys sent through the X server to reach it.
    ASSERT_TRUE(testkit::focusForKeys(*window_));
  }

  Gtk::Widget& open(ModalKind kind, bool withFields) {
    // The third argument is passed as nullptr in every push here.
    host_.push(kind, formOfTwoFields(withFields), nullptr);
    Gtk::Widget& content = *host_.topContent();
    EXPECT_TRUE(testkit::waitUntilOnScreen(content));
    if (kind == ModalKind::sheet) EXPECT_TRUE(testkit::waitUntilSheetIsUp(content, host_));
    return content;
  }

  // Presses the key through the X server and waits for the focus to move.
  std::string afterKey(guint key, GdkModifierType modifiers = GdkModifierType(0)) {
    Gtk::Widget* before = window_->get_focus();
    testkit::pressKeyThroughX(*window_, key, modifiers);
    // Waits up to two seconds for the focus to move. If it never moves, the current name is
    // returned, and the comparison fails on a wrong name rather than on a timeout.
    pumpUntil([&] { return window_->get_focus() != before; }, std::chrono::seconds(2));
    testkit::settleInput(*window_);
    return focusName(*window_);
  }
};

TEST_F(ModalFocusTest, ARouteThatOpensFocusesItsFirstFieldOrElseItsFirstButton) {
  for (ModalKind kind : {ModalKind::sheet, ModalKind::dialog, ModalKind::page}) {
    open(kind, true);
    EXPECT_TRUE(pumpUntil([&] { return focusName(*window_) == "first_field"; }, std::chrono::seconds(2)))
        << static_cast<int>(kind) << ": " << focusName(*window_);
    // This second route is pushed over the first without closing it, so focus must go to the new
    // top route. dismissAll clears both.
    open(kind, false);
    EXPECT_TRUE(pumpUntil([&] { return focusName(*window_) == "cancel_button"; }, std::chrono::seconds(2)))
        << static_cast<int>(kind) << ": " << focusName(*window_);
    host_.dismissAll();
  }
}

TEST_F(ModalFocusTest, TabAndShiftTabWalkTheRouteInReadingOrderAndStayInside) {
  const std::vector<std::string> order = {"first_field", "second_field", "cancel_button", "save_button"};
  for (ModalKind kind : {ModalKind::sheet, ModalKind::dialog}) {
    open(kind, true);
    ASSERT_TRUE(pumpUntil([&] { return focusName(*window_) == "first_field"; }, std::chrono::seconds(2)));
    // From first_field, Tabs 1 to 4 expect second_field, cancel_button, save_button, and then
    // first_field again (4 % 4 is 0), which shows the wrap.
    for (std::size_t i = 1; i <= order.size(); ++i)
      EXPECT_EQ(order[i % order.size()], afterKey(GDK_KEY_Tab)) << static_cast<int>(kind) << ", Tab " << i;
    // From first_field, Shift+Tab for i = 4 down to 1 expects save_button (wrapping backwards),
    // then cancel_button, second_field and first_field.
    for (std::size_t i = order.size(); i >= 1; --i)
      EXPECT_EQ(order[i - 1], afterKey(GDK_KEY_Tab, GDK_SHIFT_MASK)) << static_cast<int>(kind) << ", Shift+Tab";
    EXPECT_EQ("save_button", afterKey(GDK_KEY_Tab, GDK_SHIFT_MASK)) << "Shift+Tab wraps to the end";
    host_.dismissAll();
    // dismissAll may finish after the slide, so the test waits for an empty stack before the next
    // kind.
    EXPECT_TRUE(pumpUntil([&] { return host_.depth() == 0; }));
  }
}

TEST_F(ModalFocusTest, AClosedRouteGivesTheFocusBackToWhatHadIt) {
  Gtk::Widget& below = WidgetFinder::requireByName(host_, "below_button");
  // The button below holds focus before the route opens; closing the route must hand focus back to
  // it.
  below.grab_focus();
  for (ModalKind kind : {ModalKind::sheet, ModalKind::dialog}) {
    open(kind, true);
    ASSERT_TRUE(pumpUntil([&] { return focusName(*window_) == "first_field"; }, std::chrono::seconds(2)));
    testkit::pressKeyThroughX(*window_, GDK_KEY_Escape);
    EXPECT_TRUE(pumpUntil([&] { return below.is_focus(); }, std::chrono::seconds(2)))
        << static_cast<int>(kind) << ": " << focusName(*window_);
  }
}

// A form's field: a text field, a drop-down or a drop-down that is off.
struct FormPart {
  // dropDownOff builds an insensitive ComboBoxText.
  enum Kind { text, dropDown, dropDownOff } kind;
  const char* name;
};
using FormRows = std::vector<std::vector<FormPart>>;

Gtk::Widget& formPart(const FormPart& part) {
  Gtk::Widget* widget = nullptr;
  if (part.kind == FormPart::text) {
    widget = Gtk::manage(new Gtk::Entry());
  } else {
    auto* menu = Gtk::manage(new Gtk::ComboBoxText());
    for (const char* entry : {"One", "Two"}) menu->append(entry);
    // Two entries with the first one selected, so the drop-down shows a value.
    menu->set_active(0);
    // An insensitive drop-down cannot take focus, so the next field in reading order gets it.
    menu->set_sensitive(part.kind == FormPart::dropDown);
    widget = menu;
  }
  widget->set_name(part.name);
  return *widget;
}

// Rows top to bottom, each row's parts left to right, then a button.
Gtk::Widget& formOfRows(const FormRows& rows) {
  auto* form = Gtk::manage(new Gtk::Box(Gtk::ORIENTATION_VERTICAL, 8));
  form->pack_start(*Gtk::manage(new Gtk::Label("A form")), Gtk::PACK_SHRINK);
  for (const auto& parts : rows) {
    auto* row = Gtk::manage(new Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 8));
    for (const FormPart& part : parts) row->pack_start(formPart(part), Gtk::PACK_EXPAND_WIDGET);
    form->pack_start(*row, Gtk::PACK_SHRINK);
  }
  // The Save button comes last, after every row's fields.
  form->pack_start(*Gtk::manage(new Gtk::Button("Save")), Gtk::PACK_SHRINK);
  return *form;
}

// The focus goes to the first field in reading order, whether a person
// types into it or picks from it.
TEST_F(ModalFocusTest, ARouteThatOpensFocusesItsFirstFieldOfAnyKind) {
  using P = FormPart;
  const struct {
    const char* what;
    FormRows rows;
    const char* focused;
  } cases[] = {
      {"a drop-down above the text fields", {{{P::dropDown, "class_menu"}}, {{P::text, "name_field"}}}, "class_menu"},
      {"a text field above a drop-down", {{{P::text, "name_field"}}, {{P::dropDown, "class_menu"}}}, "name_field"},
      {"a text field left of a drop-down", {{{P::text, "amount_field"}, {P::dropDown, "currency_menu"}}}, "amount_field"},
      {"a drop-down left of a text field", {{{P::dropDown, "type_menu"}, {P::text, "name_field"}}}, "type_menu"},
      {"a drop-down that is off", {{{P::dropDownOff, "locked_menu"}}, {{P::text, "name_field"}}}, "name_field"},
      {"drop-downs only", {{{P::dropDown, "first_menu"}}, {{P::dropDown, "second_menu"}}}, "first_menu"},
  };
  for (const auto& c : cases) {
    for (ModalKind kind : {ModalKind::sheet, ModalKind::dialog}) {
      host_.push(kind, formOfRows(c.rows), nullptr);
      Gtk::Widget& content = *host_.topContent();
      ASSERT_TRUE(testkit::waitUntilOnScreen(content)) << c.what;
      Gtk::Widget& expected = WidgetFinder::requireByName(content, c.focused);
      EXPECT_TRUE(pumpUntil(
          [&] {
            Gtk::Widget* focus = window_->get_focus();
            // Also accepts a focus that lies inside the expected widget, since a drop-down may
            // hand focus to a widget within it.
            return focus && (focus == &expected || focus->is_ancestor(expected));
          },
          std::chrono::seconds(2)))
          << c.what << ", kind " << static_cast<int>(kind) << ": " << focusName(*window_);
      host_.dismissAll();
      // The test waits for the stack to empty, so the next push starts from the page itself.
      ASSERT_TRUE(pumpUntil([&] { return host_.depth() == 0; }));
    }
  }
}

TEST_F(ModalFocusTest, SpacePressesTheFocusedButtonAndEscapeStillDismisses) {
  int presses = 0;
  Gtk::Widget& form = open(ModalKind::dialog, false);
  // Counts the clicks on cancel_button to show that Space pressed it.
  dynamic_cast<Gtk::Button&>(WidgetFinder::requireByName(form, "cancel_button")).signal_clicked().connect([&] {
    ++presses;
  });
  ASSERT_TRUE(pumpUntil([&] { return focusName(*window_) == "cancel_button"; }, std::chrono::seconds(2)));
  // Space presses the focused cancel_button once. Escape then still closes the dialog, because the
  // connected handler does not close it.
  testkit::pressKeyThroughX(*window_, GDK_KEY_space);
  EXPECT_TRUE(pumpUntil([&] { return presses == 1; }));
  testkit::pressKeyThroughX(*window_, GDK_KEY_Escape);
  EXPECT_TRUE(pumpUntil([&] { return host_.depth() == 0; }));
}

}  // namespace
}  // namespace vandrelle
