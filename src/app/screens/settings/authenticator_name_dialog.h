#pragma once

#include <optional>
#include <string>

#include "platform/async/task.h"
#include "platform/ui/modal_host.h"

namespace vandrelle {

// "Name your Authenticator": one field "Authenticator Name" (hint "e.g.
// Vandrelle on iPhone") with the keyboard focus, "Cancel" and "Continue".
// "Continue" (or Enter in the field) answers with the text trimmed, blanks
// giving ""; "Cancel", a click outside and Escape answer nothing.
//
// Children named "authenticator_name_dialog", "authenticator_name_title",
// "authenticator_name" (its entry "authenticator_name_entry"),
// "authenticator_name_cancel", "authenticator_name_continue".
// Threads: main loop only.
Task<std::optional<std::string>> showAuthenticatorNameDialog(ModalHost& host);

}  // namespace vandrelle
