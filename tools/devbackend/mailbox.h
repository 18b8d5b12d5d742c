#pragma once

#include <string>

#include "tools/devbackend/dev_store.h"

namespace vandrelle::devbackend {

// The link the local server "e-mails": the application's own scheme with the
// PKCE code, as the hosted service redirects a confirmation or reset link.
std::string flowLink(const std::string& code, const std::string& kind);

// Puts a message of `kind` ("signup", "recovery") for `email` into the
// mailbox that the /_dev/mailbox hook shows. Inside a store transaction.
void deliverMail(DevStore& store, const std::string& email, const std::string& kind, const std::string& code);

}  // namespace vandrelle::devbackend
