/*
 * Tests AsyncSection<std::string>, which shows one of three faces for an AsyncValue: a centred
 * spinner while loading, an "Error: " label for a failure, or content made by its builder. A
 * reloading value keeps whatever face is already shown, without rebuilding content. Each face that
 * is replaced is destroyed. The fixture's builder counts its calls in builds_ and names its label
 * "content" so tests can find it.
 */
#include "app/widgets/async_section.h"

#include <gtkmm/label.h>

#include <stdexcept>
#include <string>

#include "platform/ui/widget_finder.h"
#include "tests/support/destruction_watch.h"
#include "tests/support/main_loop_pump.h"
#include "tests/support/screen_world.h"

namespace vandrelle {
namespace {

using Face = AsyncSectionFrame::Face;

class AsyncSectionTest : public testkit::ScreenWorldTest {
 protected:
  AsyncSection<std::string>& show() {
    // The section is managed, so the world it is shown in owns it and the returned reference stays
    // valid for the test.
    auto* section = Gtk::manage(new AsyncSection<std::string>([this](const std::string& text) -> Gtk::Widget& {
      ++builds_;
      auto* label = Gtk::manage(new Gtk::Label(text));
      label->set_name("content");
      return *label;
    }));
    world_.show(*section);
    return *section;
  }

  static AsyncValue<std::string> failed(const char* message) {
    // The failure carries a runtime_error whose message the section shows after "Error: ".
    return AsyncValue<std::string>::failure(std::make_exception_ptr(std::runtime_error(message)));
  }

  int builds_ = 0;
};

TEST_F(AsyncSectionTest, ShowsACentredSpinnerWhileItLoads) {
  auto& section = show();
  EXPECT_EQ(Face::loading, section.face());
  Gtk::Widget& spinner = WidgetFinder::requireByName(section, "async_spinner");
  EXPECT_TRUE(WidgetFinder::isShowing(spinner));
  EXPECT_EQ(Gtk::ALIGN_CENTER, spinner.get_halign());
  // No build happens before the first value arrives.
  EXPECT_EQ(0, builds_);
}

TEST_F(AsyncSectionTest, ShowsErrorAndTheMessageForAFailedValue) {
  auto& section = show();
  section.set(failed("boom"));
  EXPECT_EQ(Face::error, section.face());
  EXPECT_EQ("Error: boom", WidgetFinder::labelText(section, "async_error"));
  // The spinner is removed from the section, not merely hidden.
  EXPECT_EQ(nullptr, WidgetFinder::findByName(section, "async_spinner"));
}

TEST_F(AsyncSectionTest, ShowsTheContentOfAValueAndKeepsItWhileReloading) {
  auto& section = show();
  const auto value = AsyncValue<std::string>::data("ready");
  section.set(value);
  Gtk::Widget& content = WidgetFinder::requireByName(section, "content");
  EXPECT_EQ("ready", WidgetFinder::labelText(content));
  // Reloading a data value keeps the very same label widget, as the pointer check shows, and does
  // not call the builder again, so builds_ stays 1.
  section.set(value.reloading());
  EXPECT_EQ(Face::content, section.face());
  EXPECT_EQ(&content, WidgetFinder::findByName(section, "content"));
  EXPECT_TRUE(WidgetFinder::isShowing(content));
  EXPECT_EQ(nullptr, WidgetFinder::findByName(section, "async_spinner"));
  EXPECT_EQ(1, builds_);
  // New data rebuilds the content even though the face stays content, taking builds_ to 2.
  section.set(AsyncValue<std::string>::data("again"));
  EXPECT_EQ("again", WidgetFinder::labelText(section, "content"));
  EXPECT_EQ(2, builds_);
}

TEST_F(AsyncSectionTest, KeepsTheErrorWhileReloadingAndShowsTheValueThatFollows) {
  auto& section = show();
  const auto failure = failed("boom");
  section.set(failure);
  // A reloading failure keeps the error label, and the next data value replaces it.
  section.set(failure.reloading());
  EXPECT_EQ("Error: boom", WidgetFinder::labelText(section, "async_error"));
  section.set(AsyncValue<std::string>::data("fixed"));
  EXPECT_EQ(Face::content, section.face());
  EXPECT_EQ("fixed", WidgetFinder::labelText(section, "content"));
  EXPECT_EQ(nullptr, WidgetFinder::findByName(section, "async_error"));
}

// Each face that gives way is destroyed, with all it watches: the spinner,
// the error, and content that newer content replaces.
TEST_F(AsyncSectionTest, DestroysEachFaceItReplaces) {
  auto& section = show();
  testkit::DestructionWatch spinner(WidgetFinder::requireByName(section, "async_spinner"));
  section.set(failed("boom"));
  testkit::DestructionWatch error(WidgetFinder::requireByName(section, "async_error"));
  section.set(AsyncValue<std::string>::data("ready"));
  testkit::DestructionWatch content(WidgetFinder::requireByName(section, "content"));
  section.set(AsyncValue<std::string>::data("again"));
  // Destruction of the replaced faces may be deferred, so pending events are handled before the
  // watches are checked.
  ASSERT_TRUE(testkit::pumpPending());
  EXPECT_TRUE(spinner.destroyed()) << "spinner";
  EXPECT_TRUE(error.destroyed()) << "error";
  EXPECT_TRUE(content.destroyed()) << "content";
  EXPECT_EQ("again", WidgetFinder::labelText(section, "content"));
}

}  // namespace
}  // namespace vandrelle
