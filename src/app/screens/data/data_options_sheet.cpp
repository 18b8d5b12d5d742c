/*
 * Builds and shows the two-choice data sheets and connects the More page's export and import
 * choices to them. showDataOptionsSheet presents a sheet whose tiles answer with their index. When
 * the modal host's task settles with an index, that option's start runs, so nothing starts while
 * the sheet is open. An answer of nullopt starts nothing.
 */
#include "app/screens/data/data_options_sheet.h"

#include <gtkmm/box.h>

#include <array>
#include <optional>

#include "app/screens/data/data_management_section.h"
#include "app/widgets/base_bottom_sheet.h"
#include "app/widgets/settings_tile.h"

namespace vandrelle {
namespace {

constexpr int kTileGap = 12;
// Icon code points handed to SettingsTile; the export and import sheets use the same pair.
constexpr std::uint32_t kReceiptIcon = 0xE8B0;
constexpr std::uint32_t kBankIcon = 0xE84F;

Gtk::Widget* buildSheet(const std::string& title, const std::array<DataOption, 2>& options,
                        const ModalAnswer<std::size_t>& answer) {
  auto* body = Gtk::manage(new Gtk::Box(Gtk::ORIENTATION_VERTICAL, kTileGap));
  for (std::size_t index = 0; index < options.size(); ++index) {
    const auto& option = options[index];
    auto* tile = Gtk::manage(new SettingsTile(
        {.icon = option.icon, .title = option.title, .subtitle = option.subtitle, .onTap = [answer, index] {
           answer.give(index);
         }}));
    // The names are data_option_0 and data_option_1, in the order of options.
    tile->set_name("data_option_" + std::to_string(index));
    body->pack_start(*tile, Gtk::PACK_SHRINK);
  }
  auto* sheet = Gtk::manage(new BaseBottomSheet(0, *body, title, ""));
  sheet->set_name("data_options_sheet");
  sheet->get_style_context()->add_class("data-options-sheet");
  return sheet;
}

}  // namespace

void showDataOptionsSheet(ModalHost& host, const std::string& title, DataOption first, DataOption second) {
  // The options are captured by value in the continuation, so they live until the sheet has been
  // answered.
  const std::array<DataOption, 2> options = {std::move(first), std::move(second)};
  host.present<std::size_t>(ModalKind::sheet, [&](const ModalAnswer<std::size_t>& answer) {
        return buildSheet(title, options, answer);
      })
      .then([options](const std::optional<std::size_t>& chosen) {
        // chosen comes from a tile's index, so it is 0 or 1 and indexes the two-element array.
        if (chosen) options[*chosen].start();
      });
}

void DataManagementSection::showExportOptions(const Context& context) {
  showDataOptionsSheet(context.page.modalHost(), "Export Data",
                       {kReceiptIcon, "Transactions", "Export income and expenses", [context] { exportCsv(context); }},
                       {kBankIcon, "Assets & Liabilities", "Export holdings and historical snapshots",
                        [context] { exportHoldingsCsv(context); }});
}

void DataManagementSection::showImportOptions(const Context& context, Refresh refresh) {
  showDataOptionsSheet(context.page.modalHost(), "Import Data",
                       {kReceiptIcon, "Transactions", "Import income and expenses",
                        [context, refresh] { importCsv(context, refresh); }},
                       {kBankIcon, "Assets & Liabilities", "Import holdings and historical snapshots",
                        [context, refresh] { importHoldingsCsv(context, refresh); }});
}

}  // namespace vandrelle
