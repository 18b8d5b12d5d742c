/*
 * Wraps a sheet body in a BaseBottomSheet, pushes it on the modal host and returns the route that
 * closes it.
 */
#include "app/screens/transactions/transaction_sheet_frame.h"

#include "app/widgets/base_bottom_sheet.h"

namespace vandrelle {

ModalHost::RouteId pushTransactionSheet(ModalHost& host, Gtk::Widget& body, const std::string& title) {
  auto* sheet = Gtk::manage(new BaseBottomSheet(0, body, title, ""));
  return host.push(ModalKind::sheet, *sheet, nullptr);
}

}  // namespace vandrelle
