#pragma once

#include <httplib.h>

#include <optional>
#include <string>

#include "tools/devbackend/dev_context.h"

namespace vandrelle::devbackend {

// Who a table request acts for, from its verified bearer token alone; the
// request's query and body never change it.
struct TableCaller {
  // Empty for the anon key, which owns no rows.
  std::string userId;
  // The token's "aal" claim.
  std::string aal;

  bool isAnonymous() const { return userId.empty(); }
};

// The caller of a table request: the anon key, a token of the anon role, or
// no bearer is anonymous; any other bearer must be this server's unexpired
// token of a live session, else 401 (PGRST303 for an expired one, PGRST301
// for any other fault). Opens its own store transaction.
TableCaller tableCaller(DevContext& context, const httplib::Request& request);

// Refuses a signed-in user who has a verified factor and a token below aal2
// (403 42501). Inside a store transaction.
void requireAssuranceForTables(DevStore& store, const TableCaller& caller, const std::string& table);

}  // namespace vandrelle::devbackend
