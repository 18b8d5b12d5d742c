#pragma once

#include <deque>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vandrelle {

// One row of a list of a full-state document: its merge key and its JSON
// text exactly as the document holds it.
struct SyncDocumentRow {
  std::string_view key;
  std::string_view text;
  // Whether the row's `id` is a string (the only ids the per-table
  // fallback knows).
  bool idIsText = false;
};

// A full-state document's text cut into its rows without decoding them, so
// a merge compares and copies rows of a large store as text. Rows are keyed
// by their `id` (the price cache by ticker, asset class and date, joined by
// U+001F): a string key as its decoded text, any other value as its JSON
// text, a missing one as "null". The views point into the text, which must
// outlive this value, and into `ownedKeys`; moving the value keeps them.
struct SyncDocumentRows {
  // The lists the document holds, by member name; other members are skipped.
  std::map<std::string, std::vector<SyncDocumentRow>, std::less<>> lists;
  // The JSON text of the members "preferences" and "version", when present.
  std::optional<std::string_view> preferences;
  std::optional<std::string_view> version;
  // Keys that the text does not hold as they are (unescaped or joined).
  std::deque<std::string> ownedKeys;
};

// Cuts `text`, which must be one JSON object. Checks the structure (objects,
// arrays, strings, the characters of numbers and literals, nesting at most
// kMaxJsonNesting), not each row's values: an import of the rows reads them
// strictly. Throws std::runtime_error for text that is not a JSON object, a
// list member that is not an array, or a row that is not an object.
//
// Threads: any.
SyncDocumentRows cutSyncDocumentRows(std::string_view text);

// The JSON text of the member `name` directly inside the row object `row`,
// none when it lacks one. `row` must be a row as cut above.
std::optional<std::string_view> syncRowMember(std::string_view row, std::string_view name);

// The text a JSON string token stands for (`token` with its quotes), its
// escapes decoded.
std::string decodedSyncString(std::string_view token);

}  // namespace vandrelle
