/*
 * Builds the More page from a static table of captioned sections, each a list of menu tiles with
 * an icon code, title, subtitle and action. Each action receives the screen context and the page.
 * Page switches go through the provider container, and data actions open their dialogs against
 * this page and the root's snack bar host. Import and restore also get a refresh callback that
 * runs invalidateAll on the container.
 */
#include "app/screens/more_screen.h"

#include <gtkmm/box.h>
#include <gtkmm/label.h>

#include <chrono>
#include <functional>
#include <vector>

#include "app/shell/page_index.h"
#include "app/providers/providers.h"
#include "app/screen_context.h"
#include "app/screens/data/data_management_section.h"
#include "app/widgets/max_width_frame.h"
#include "app/widgets/menu_tile.h"
#include "app/widgets/section_header.h"
#include "platform/text/ascii.h"

namespace vandrelle {
namespace {

constexpr std::chrono::milliseconds kNoticeDuration{4000};
constexpr int kSectionGap = 24;
constexpr int kMoreTileGap = 12;

// What a tile does, given the root's context and the page it is on.
using MoreAction = std::function<void(const ScreenContext&, Gtk::Widget& page)>;

// icon is a code point handed to MenuTile, and title also yields the tile's widget name through
// tileName.
struct MoreItem {
  std::uint32_t icon;
  const char* title;
  const char* subtitle;
  MoreAction action;
};

struct MoreSection {
  const char* caption;
  std::vector<MoreItem> items;
};

// Captures only the index, so the same action works on whatever page the tile is placed.
MoreAction goTo(int index) {
  return [index](const ScreenContext& context, Gtk::Widget&) { showPageIndex(context.container(), index); };
}

// Dialogs use the root's modal host with the given page as their page, and messages go to the
// root's snack bar host.
DataManagementSection::Context dataContext(const ScreenContext& context, Gtk::Widget& page) {
  return {PageContext(context.modalHost(), page), context.snackBarHost()};
}

DataManagementSection::Refresh refreshOf(const ScreenContext& context) {
  // Captures the container by reference; calling the callback later runs invalidateAll on it.
  return [&container = context.container()] { invalidateAll(container); };
}

void importData(const ScreenContext& context, Gtk::Widget& page) {
  DataManagementSection::showImportOptions(dataContext(context, page), refreshOf(context));
}

void exportData(const ScreenContext& context, Gtk::Widget& page) {
  DataManagementSection::showExportOptions(dataContext(context, page));
}

void backUpData(const ScreenContext& context, Gtk::Widget& page) {
  DataManagementSection::backupData(dataContext(context, page));
}

void loadData(const ScreenContext& context, Gtk::Widget& page) {
  DataManagementSection::restoreData(dataContext(context, page), refreshOf(context));
}

void showBankLinkingNotice(const ScreenContext& context, Gtk::Widget&) {
  context.snackBarHost().show(SnackBar{.message = MoreScreen::kBankLinkingNotice, .duration = kNoticeDuration});
}

const std::vector<MoreSection>& sections() {
  // Built on the first call only. Each tile copies its item's action, so the table itself is only
  // read.
  static const std::vector<MoreSection> kSections = {
      {"Connectivity",
       {{0xE157, "Bank Linking", "Available soon", showBankLinkingNotice},
        {0xE863, "Recurring", "Automatic monthly entries", goTo(page_index::kRecurring)}}},
      {"Management",
       {{0xE574, "Categories", "Manage budget and income categories", goTo(page_index::kCategories)},
        {0xE850, "Asset Classes", "Manage custom classes and types", goTo(page_index::kAssetClasses)}}},
      {"Data",
       {{0xE2C6, "Import CSV", "Upload external transactions", importData},
        {0xF090, "Export CSV", "Download all your data", exportData},
        {0xE149, "Backup Data", "Export system JSON backup", backUpData},
        {0xE8B3, "Load Data", "Restore from a JSON backup", loadData}}},
      {"Preferences", {{0xE8B8, "Settings", "App preferences & profile", goTo(page_index::kSettings)}}},
  };
  return kSections;
}

Gtk::Widget& section(const MoreSection& section, const ScreenContext& context, Gtk::Widget& page) {
  auto* column = Gtk::manage(new Gtk::Box(Gtk::ORIENTATION_VERTICAL, kMoreTileGap));
  column->pack_start(*Gtk::manage(new SectionHeader(section.caption)), Gtk::PACK_SHRINK);
  for (const auto& item : section.items) {
    auto* tile = Gtk::manage(new MenuTile(item.icon, item.title, item.subtitle,
                                          [&context, &page, action = item.action] { action(context, page); }));
    tile->set_name(MoreScreen::tileName(item.title));
    column->pack_start(*tile, Gtk::PACK_SHRINK);
  }
  return *column;
}

}  // namespace

MoreScreen::MoreScreen(const ScreenContext& context) {
  set_name("more_screen");
  // Never scrolls horizontally; the width limit comes from the frame below.
  set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  get_style_context()->add_class("vd-page");

  auto* content = Gtk::manage(new Gtk::Box(Gtk::ORIENTATION_VERTICAL, kSectionGap));
  content->get_style_context()->add_class("page-padding");
  auto* title = Gtk::manage(new Gtk::Label("More"));
  title->set_name("page_title");
  title->get_style_context()->add_class("more-title");
  title->set_xalign(0);
  content->pack_start(*title, Gtk::PACK_SHRINK);
  // Passes *this as the page, so every tile action receives the More screen itself.
  for (const auto& entry : sections()) content->pack_start(section(entry, context, *this), Gtk::PACK_SHRINK);

  auto* frame = Gtk::manage(new MaxWidthFrame(kMaxWidth));
  frame->set_name("more_content");
  frame->set_valign(Gtk::ALIGN_START);
  frame->add(*content);
  add(*frame);
  show_all();
}

std::string MoreScreen::tileName(const std::string& title) {
  std::string name = "more_tile_";
  // Lowercases the title and swaps each space for an underscore, leaving other characters as they
  // are: "Import CSV" gives "more_tile_import_csv".
  for (char c : asciiLowerCase(title)) name += c == ' ' ? '_' : c;
  return name;
}

}  // namespace vandrelle
