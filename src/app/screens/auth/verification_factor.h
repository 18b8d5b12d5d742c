#pragma once

#include <optional>
#include <vector>

#include "platform/backend/auth_records.h"

namespace vandrelle {

// The factor a second-factor code is checked against: the first verified
// TOTP factor, else the first TOTP factor whatever its status (an abandoned
// enrolment listed first must not lock a user out of the verified one);
// none without a TOTP factor.
std::optional<AuthFactor> verificationFactor(const std::vector<AuthFactor>& factors);

}  // namespace vandrelle
