#pragma once

#include <httplib.h>

#include "tools/devbackend/dev_context.h"

namespace vandrelle::devbackend {

// /auth/v1: sign-up (anonymous or with e-mail), the token grants (password,
// refresh token, PKCE code), password recovery, the current user and its
// update, sign-out.
void addAuthRoutes(httplib::Server& server, DevContext& context);

}  // namespace vandrelle::devbackend
