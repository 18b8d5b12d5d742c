#pragma once

#include <cstdint>
#include <string_view>

#include "app/database/table_definition.h"

#include "platform/sql/sql_session.h"

namespace vandrelle {

// About how many bytes the full-state document of the store would take,
// read off the store without writing it: for every list, each row's member
// names and punctuation plus the text length of each stored value (a null
// as "null"). JSON escapes, the forms of numbers and flags and the
// preferences aside, it is the exported text's size, so a store whose
// document cannot go as one request is found in one pass over the rows
// instead of by writing hundreds of megabytes.
//
// Threads: the ledger job that owns `session`.
std::uint64_t estimateFullStateDocumentBytes(SqlSession& session);

// The same estimate for one list: the member `key` and the rows of `table`.
std::uint64_t estimateDocumentListBytes(SqlSession& session, std::string_view key, const TableDefinition& table);

}  // namespace vandrelle
