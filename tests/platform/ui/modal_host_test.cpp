#include "platform/ui/modal_host.h"

#include <gtkmm/button.h>
#include <gtkmm/label.h>

#include "platform/ui/widget_finder.h"
#include "tests/support/destruction_watch.h"
#include "tests/support/main_loop_pump.h"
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
    return host_.present<int>(kind, [](const ModalAnswer<int>& answer) {
      auto* button = Gtk::manage(new Gtk::Button("Answer"));
      button->set_name("answer_button");
      button->signal_clicked().connect([answer] { answer.give(42); });
      return button;
    });
  }

  Gtk::Widget& topScrim() {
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
  testkit::DestructionWatch firstWatch(*first);
  host_.setContent(*Gtk::manage(new Gtk::Label("second page")));
  EXPECT_EQ("second page", WidgetFinder::labelText(*host_.get_child()));
  EXPECT_TRUE(pumpUntil([&] { return firstWatch.destroyed(); }));
}

TEST_F(ModalHostTest, ContentAnswersThroughItsRoute) {
  for (ModalKind kind : {ModalKind::page, ModalKind::sheet, ModalKind::dialog}) {
    auto answer = presentAnswering(kind);
    ASSERT_EQ(1u, host_.depth());
    ASSERT_TRUE(pumpUntil([&] { return WidgetFinder::findByName(*host_.topContent(), "answer_button"); }));
    ASSERT_TRUE(testkit::waitUntilOnScreen(*host_.topContent()));
    if (kind == ModalKind::sheet) {
      ASSERT_TRUE(testkit::waitUntilSheetIsUp(*host_.topContent(), host_));
    }
    WidgetFinder::click(WidgetFinder::requireByName(*host_.topContent(), "answer_button"));
    EXPECT_EQ(std::optional<int>(42), pumpWait(answer)) << static_cast<int>(kind);
    EXPECT_EQ(0u, host_.depth());
  }
}

TEST_F(ModalHostTest, ScrimClickDismissesWithNoAnswer) {
  auto answer = presentAnswering(ModalKind::dialog);
  ASSERT_TRUE(testkit::waitUntilOnScreen(topScrim()));
  WidgetFinder::clickAt(topScrim(), 10, 10);
  EXPECT_EQ(std::nullopt, pumpWait(answer));
  EXPECT_EQ(0u, host_.depth());
}

TEST_F(ModalHostTest, EscapeDismissesOnlyTheTopRoute) {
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
  const auto spinner = host_.showSpinner();
  ASSERT_TRUE(testkit::waitUntilOnScreen(*host_.topContent()));
  WidgetFinder::pressKey(*window_, GDK_KEY_Escape);
  EXPECT_EQ(1u, host_.depth());
  host_.close(spinner);
  EXPECT_EQ(0u, host_.depth());
}

TEST_F(ModalHostTest, ClosedRouteWidgetsGoAfterTheSlide) {
  auto answer = presentAnswering(ModalKind::sheet);
  ASSERT_TRUE(pumpUntil([&] { return WidgetFinder::findByName(host_, "answer_button") != nullptr; }));
  host_.dismissTop();
  ASSERT_TRUE(pumpUntil([&] { return WidgetFinder::findByName(host_, "answer_button") == nullptr; }));
  EXPECT_EQ(std::nullopt, pumpWait(answer));
}

}  // namespace
}  // namespace vandrelle
