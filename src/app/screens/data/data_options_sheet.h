#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/ui/modal_host.h"

namespace vandrelle {

// One choice of a data sheet.
struct DataOption {
  std::uint32_t icon;
  std::string title;
  std::string subtitle;
  std::function<void()> start;  // runs once the sheet has gone
};

// A bottom sheet with a bold title above two settings tiles: the "Export
// Data" and "Import Data" choices of the More page. A tap closes the sheet;
// the chosen option starts after the sheet has gone, so what it shows (a
// file browser, a message) comes over the page. Dismissing starts nothing.
//
// Threads: main loop only. Widgets named "data_options_sheet",
// "data_option_<index from 0>".
void showDataOptionsSheet(ModalHost& host, const std::string& title, DataOption first, DataOption second);

}  // namespace vandrelle
