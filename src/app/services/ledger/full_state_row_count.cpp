#include "app/services/ledger/full_state_row_count.h"

#include <cstring>
#include <set>

#include "app/services/ledger/full_state_lists.h"

namespace vandrelle {
namespace {

// Where the string opened by the quote at `open` closes, or the end of the
// text: the first quote after it not escaped by an odd run of backslashes.
std::size_t stringEnd(std::string_view text, std::size_t open) {
  std::size_t at = open + 1;
  for (;;) {
    const void* quote = std::memchr(text.data() + at, '"', text.size() - at);
    if (!quote) return text.size();
    const std::size_t found = static_cast<std::size_t>(static_cast<const char*>(quote) - text.data());
    std::size_t backslashes = 0;
    while (found - backslashes > open + 1 && text[found - backslashes - 1] == '\\') ++backslashes;
    if (backslashes % 2 == 0) return found;
    at = found + 1;
  }
}

}  // namespace

std::size_t countFullStateRows(std::string_view text) {
  std::set<std::string_view> lists;
  forEachListInDocumentOrder([&](const char* key, const auto&) { lists.insert(key); });
  std::size_t rows = 0;
  std::size_t depth = 0;   // of open objects and arrays, the document's own included
  bool keyNext = false;    // in the top object, the next text is a member's name
  bool inList = false;     // in the array of one of the lists
  std::string_view member;
  for (std::size_t at = 0; at < text.size(); ++at) {
    switch (text[at]) {
      case '"': {
        const std::size_t end = stringEnd(text, at);
        if (depth == 1 && keyNext) {
          member = text.substr(at + 1, end - at - 1);
          keyNext = false;
        }
        at = end;
        break;
      }
      case '{':
        if (depth == 2 && inList) ++rows;
        if (++depth == 1) keyNext = true;
        break;
      case '[':
        if (++depth == 2) inList = lists.contains(member);
        break;
      case '}':
      case ']':
        if (depth > 0) --depth;
        if (depth == 1) inList = false;
        break;
      case ',':
        if (depth == 1) keyNext = true;
        break;
      default:
        break;
    }
  }
  return rows;
}

}  // namespace vandrelle
