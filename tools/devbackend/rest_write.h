#pragma once

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "tools/devbackend/dev_store.h"
#include "tools/devbackend/table_caller.h"
#include "tools/devbackend/table_schema.h"

namespace vandrelle::devbackend {

// An insert of one row or a list of rows with the same keys, as its request
// asks for it: `on_conflict` (the table's key, in any order) and the Prefer
// header's `resolution=merge-duplicates` (a sent row replaces the stored one's
// sent columns) or `resolution=ignore-duplicates` (the stored row stays).
// Without a resolution a stored key is a conflict (409 23505).
struct RestWrite {
  enum class Resolution { none, mergeDuplicates, ignoreDuplicates };

  std::vector<const TableColumn*> columns;
  std::vector<DevStore::Params> rows;
  Resolution resolution = Resolution::none;
};

// Checks every row before anything is stored. Every row belongs to the
// caller: a missing `user_id` is the caller's, another user's is refused
// (403 42501; 401 for the anon key, which writes nothing). Also refused: a
// body that is not JSON or nested deeper than kMaxJsonNesting, or rows with
// differing keys (400 PGRST102), an unknown column (400 PGRST204), a value of
// the wrong type (400 22P02), a missing key column (400 23502), an
// `on_conflict` other than the key (400 42P10).
RestWrite parseRestWrite(const TableSchema& table, const httplib::Request& request, const std::string& body,
                         const TableCaller& caller);

// Stores every row or none. Inside a store transaction.
void runRestWrite(DevStore& store, const TableSchema& table, const RestWrite& write);

}  // namespace vandrelle::devbackend
