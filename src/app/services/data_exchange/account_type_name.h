#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vandrelle {

// The account type a cell names: "checking", "savings", "broker", "equity"
// or "line_of_credit", matched on the trimmed, lower-cased text with spaces as
// "_" ("Credit Card" and "line of credit" give "line_of_credit", "investment"
// gives "broker"); `fallback` for an empty or unknown text ("Current").
//
// Threads: any.
std::string normalizeAccountType(std::string_view text, std::string_view fallback);

// The type the cell names, or nullopt when it names none: what tells an
// importer whether to retype an existing account.
std::optional<std::string> recognizedAccountType(std::string_view text);

}  // namespace vandrelle
