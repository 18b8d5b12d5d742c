#pragma once

#include <httplib.h>

#include "tools/devbackend/dev_context.h"

namespace vandrelle::devbackend {

// /auth/v1/factors: TOTP enrolment, challenge, verification and removal, with
// the hosted service's rules: once a factor is verified, enrolling another and
// removing a verified one need an aal2 session.
void addFactorRoutes(httplib::Server& server, DevContext& context);

}  // namespace vandrelle::devbackend
