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

}  // namespace vandrelle
