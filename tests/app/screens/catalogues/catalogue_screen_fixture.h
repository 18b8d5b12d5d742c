#pragma once

#include <gtkmm/widget.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "tests/support/screen_world.h"

namespace vandrelle::testkit {

// A screen world showing one catalogue page, with the moves a person makes
// on it and reads of what it shows and stores.
class CatalogueScreenTest : public ScreenWorldTest {
 protected:
  // Builds the page of type `Screen` and shows it as the window's content.
  template <class Screen>
  Screen& showPage(int width = ScreenWorld::kDefaultWidth) {
    auto* page = Gtk::manage(new Screen(world_.context()));
    world_.show(*page, width);
    page_ = page;
    return *page;
  }

  Gtk::Widget& page() { return *page_; }
  // The names on the cards of the shown tab, top to bottom.
  std::vector<std::string> cardNames();
  Gtk::Widget& card(const std::string& name);
  void selectTab(std::size_t position);

  // Scrolls the list so that `widget` is on screen, for a real click on it.
  void scrollIntoView(Gtk::Widget& widget);
  // Presses the bin of the card and waits for the confirmation.
  void pressDelete(const std::string& name);
  // Answers the open confirmation and waits until it has gone and its answer
  // has been acted on.
  void answerConfirmation(bool confirmed);
  // Presses the floating "+" and waits until what it opens is on screen.
  Gtk::Widget& pressAdd();
  Gtk::Widget& topRoute();
  // The stored JSON array of a preference (empty when never stored).
  nlohmann::json storedList(const std::string& key);
  std::string emptyLine(std::size_t index);

 private:
  Gtk::Widget* page_ = nullptr;  // managed by the window's content
};

}  // namespace vandrelle::testkit
