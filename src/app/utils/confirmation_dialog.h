#pragma once

#include <string>

#include "platform/async/task.h"
#include "platform/ui/modal_host.h"

namespace vandrelle {

// The confirmation before a delete: a dialog with the title, the message,
// "Cancel" and a danger-coloured "Delete". Yields true only for "Delete";
// "Cancel", a click outside and Escape yield false.
//
// Children named "confirmation_dialog", "confirmation_title",
// "confirmation_message", "confirmation_cancel", "confirmation_delete".
// Threads: main loop only.
Task<bool> showConfirmationDialog(ModalHost& host, const std::string& message, const std::string& title);

// How a confirmation differs from the plain one above.
struct ConfirmationLook {
  std::string confirmLabel = "Delete";
  // A warning: the title in `danger`, the message in `textSecondary`.
  bool warning = false;
};

// The same dialog with the confirming button's label and the look given.
Task<bool> showConfirmationDialog(ModalHost& host, const std::string& message, const std::string& title,
                                  const ConfirmationLook& look);

}  // namespace vandrelle
