#pragma once

#include <httplib.h>

#include "tools/devbackend/dev_context.h"

namespace vandrelle::devbackend {

// /functions/v1: "delete-account", which removes the caller's rows of every
// data table, its factors and challenges, sessions, refresh tokens, flow
// states and the user itself.
void addFunctionRoutes(httplib::Server& server, DevContext& context);

}  // namespace vandrelle::devbackend
