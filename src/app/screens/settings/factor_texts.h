#pragma once

#include <cstddef>
#include <string>

#include "platform/backend/auth_records.h"

namespace vandrelle::factor_texts {

// The card's title: the factor's friendly name, or "Authenticator " and its
// position counted from 1 when it has none.
std::string title(const AuthFactor& factor, std::size_t position);

// The status after "Status: ": "Active" for a verified factor, else
// "Unverified".
std::string status(const AuthFactor& factor);

// "Added " and the creation day as en_US "yMMMd" ("Added Mar 7, 2025"), in
// local time; a creation time that does not read as ISO-8601 is shown as it
// came.
std::string added(const std::string& createdAt);

}  // namespace vandrelle::factor_texts
