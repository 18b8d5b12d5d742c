/*
 * Cuts a full-state document's JSON text into per-row slices in one structural pass, decoding no
 * values. SyncRowScanner walks the text by position, checking brackets, strings, scalar characters
 * and nesting depth, and returns the exact text of each value it skips. cutSyncDocumentRows walks
 * the top-level object, cuts each known list into rows with their merge keys, and keeps the
 * preferences and version text. Keys that need unescaping or joining live in a deque, whose
 * elements stay put as more are added, so earlier views stay valid.
 */
#include "app/services/cloud/sync_document_rows.h"

#include <stdexcept>

#include "app/services/ledger/full_state_lists.h"
#include "platform/backend/json_reader.h"

namespace vandrelle {
namespace {

namespace lists = full_state_lists;

// The lists cut into rows; any other top-level member except preferences and version is skipped.
constexpr const char* kCutRowLists[] = {
    lists::kAccounts,       lists::kTransactions,        lists::kBudgets,           lists::kRecurringTransactions,
    lists::kSavingsGoals,   lists::kLinkedAccounts,      lists::kInvestmentHoldings, lists::kAccountSnapshots,
    lists::kHoldingSnapshots, lists::kAssetPriceCache};

bool isCutRowList(std::string_view name) {
  for (const char* list : kCutRowLists)
    if (name == list) return true;
  return false;
}

bool isScalarCharacter(char c) {
  // Digits, letters, signs and the decimal point, which covers numbers, true, false and null; only
  // the characters are checked, not how they are arranged.
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '+' || c == '-' ||
         c == '.';
}

// Walks JSON text value by value, checking its structure only.
class SyncRowScanner {
 public:
  explicit SyncRowScanner(std::string_view text) : text_(text) {}

  void skipSpace() {
    while (at_ < text_.size() && (text_[at_] == ' ' || text_[at_] == '\n' || text_[at_] == '\r' || text_[at_] == '\t'))
      ++at_;
  }
  bool atEnd() const { return at_ == text_.size(); }
  // The next character after white space, or '\0' at the end.
  char next() {
    skipSpace();
    return atEnd() ? '\0' : text_[at_];
  }

  std::size_t at() const { return at_; }
  // The text from `start` to where the scan stands.
  std::string_view since(std::size_t start) const { return text_.substr(start, at_ - start); }

  // Skips one value and gives its text.
  std::string_view value() {
    skipSpace();
    const auto start = at_;
    switch (next()) {
      case '{': members([&](std::string_view) { value(); }); break;
      case '[': elements([&] { value(); }); break;
      case '"': string(); break;
      default: scalar(); break;
    }
    return since(start);
  }

  // Calls `onMember(keyToken)` before each member's value, which it must skip.
  template <class OnMember>
  void members(OnMember&& onMember) {
    enter('{');
    // An empty object; leave() undoes the depth that enter() added.
    if (take('}')) return leave();
    do {
      // Also catches a trailing comma, where a key is expected after it.
      if (next() != '"') fail("a key that is not a string");
      const auto key = string();
      if (!take(':')) fail("a key without ':'");
      // The callback must consume the value; if it does not, neither ',' nor '}' follows and the
      // object fails as unclosed.
      onMember(key);
    } while (take(','));
    if (!take('}')) fail("an object without '}'");
    leave();
  }

  // Calls `onElement()` before each element, which it must skip.
  template <class OnElement>
  void elements(OnElement&& onElement) {
    enter('[');
    if (take(']')) return leave();
    do onElement();
    while (take(','));
    if (!take(']')) fail("an array without ']'");
    leave();
  }

  [[noreturn]] void fail(const std::string& what) const {
    throw std::runtime_error("The document is not JSON: " + what + " at byte " + std::to_string(at_));
  }

 private:
  bool take(char c) {
    if (next() != c) return false;
    ++at_;
    return true;
  }

  void enter(char open) {
    if (!take(open)) fail(std::string("no '") + open + "'");
    // The depth limit also bounds value()'s recursion through members and elements.
    if (++depth_ > kMaxJsonNesting) fail("nesting deeper than " + std::to_string(kMaxJsonNesting) + " levels");
  }
  void leave() { --depth_; }

  std::string_view string() {
    const auto start = at_++;
    while (at_ < text_.size()) {
      const char c = text_[at_];
      // Returns the token with both quotes. Example: for `"a\"b"` the backslash skips the escaped
      // quote and the view is all six bytes.
      if (c == '"') return text_.substr(start, ++at_ - start);
      if (static_cast<unsigned char>(c) < 0x20) fail("a control character in a string");
      // Escapes are skipped two bytes at a time without checking them; a backslash as the last
      // byte steps past the end, and the string fails as unclosed.
      at_ += c == '\\' ? 2 : 1;
    }
    fail("a string without its closing quote");
  }


  void scalar() {
    const auto start = at_;
    while (at_ < text_.size() && isScalarCharacter(text_[at_])) ++at_;
    // An empty run means a value was expected here, either at the end or before some other
    // character.
    if (at_ == start) fail(atEnd() ? "the end where a value belongs" : "an unexpected character");
  }

  std::string_view text_;
  std::size_t at_ = 0;
  std::size_t depth_ = 0;
};

// A key token's name; one with escapes is decoded into `owned`.
std::string_view keyName(std::string_view token, std::string& owned) {
  // The name without quotes, a view into the token unless it holds an escape; `owned` must outlive
  // the result.
  const auto inner = token.substr(1, token.size() - 2);
  if (inner.find('\\') == std::string_view::npos) return inner;
  owned = decodedSyncString(token);
  return owned;
}

// A member's value as the merge matches it (sync_document_rows.h).
std::string_view memberKeyText(std::string_view row, std::string_view name, std::deque<std::string>& owned) {
  const auto member = syncRowMember(row, name);
  // A missing member keys as null, the same as an id that is JSON null.
  if (!member) return "null";
  if (member->front() != '"') return *member;
  const auto inner = member->substr(1, member->size() - 2);
  if (inner.find('\\') == std::string_view::npos) return inner;
  return owned.emplace_back(decodedSyncString(*member));
}

std::string_view rowKeyOf(std::string_view list, std::string_view row, std::deque<std::string>& owned) {
  if (list != lists::kAssetPriceCache) return memberKeyText(row, "id", owned);
  std::string key(memberKeyText(row, "ticker", owned));
  // Example: ticker "X", asset class "y" and date "z" key as X, U+001F, y, U+001F, z.
  key.append(1, '\x1f').append(memberKeyText(row, "assetClass", owned));
  key.append(1, '\x1f').append(memberKeyText(row, "date", owned));
  return owned.emplace_back(std::move(key));
}

// The row's id noted while its object is walked, so a row is read once;
// the price cache's rows, keyed by three members, are read again.
SyncDocumentRow cutRow(SyncRowScanner& scan, const std::string& list, std::deque<std::string>& owned) {
  const auto start = scan.at();
  std::optional<std::string_view> id;
  scan.members([&](std::string_view token) {
    // Every value is skipped here; a repeated id keeps the last one, as syncRowMember does.
    const auto value = scan.value();
    if (token == "\"id\"") id = value;
  });
  SyncDocumentRow row{.text = scan.since(start)};
  // Fast path: a plain string id with no escapes is the key as it stands, with no second scan; the
  // price cache and any other id go through rowKeyOf, which rescans the row.
  if (list != lists::kAssetPriceCache && id && id->front() == '"' && id->find('\\') == std::string_view::npos) {
    row.key = id->substr(1, id->size() - 2);
    row.idIsText = true;
    return row;
  }
  row.key = rowKeyOf(list, row.text, owned);
  const auto member = syncRowMember(row.text, "id");
  row.idIsText = member && member->front() == '"';
  return row;
}

std::vector<SyncDocumentRow> cutListRows(SyncRowScanner& scan, const std::string& list,
                                         std::deque<std::string>& owned) {
  // Checked before scanning, so a non-array member throws this message instead of the scanner's.
  if (scan.next() != '[') throw std::runtime_error("The document's " + list + " is not a JSON array");
  std::vector<SyncDocumentRow> rows;
  scan.elements([&] {
    if (scan.next() != '{') throw std::runtime_error("A row of the document's " + list + " is not a JSON object");
    rows.push_back(cutRow(scan, list, owned));
  });
  return rows;
}

}  // namespace

SyncDocumentRows cutSyncDocumentRows(std::string_view text) {
  SyncDocumentRows document;
  SyncRowScanner scan(text);
  if (scan.next() != '{') throw std::runtime_error("The document is not a JSON object");
  scan.members([&](std::string_view token) {
    std::string owned;
    // The name is decoded, so an escaped spelling of a list name still matches it.
    const std::string name(keyName(token, owned));
    // A list given twice is refused, as the import refuses it, rather than
    // cut from whichever copy a decoder would keep.
    const bool twice = isCutRowList(name) ? document.lists.contains(name) : name == "preferences" && document.preferences;
    if (twice) throw std::runtime_error("The document holds its " + name + " twice");
    if (isCutRowList(name)) document.lists[name] = cutListRows(scan, name, document.ownedKeys);
    else if (name == "preferences") document.preferences = scan.value();
    else if (name == "version") document.version = scan.value();
    else scan.value();
  });
  scan.skipSpace();
  if (!scan.atEnd()) scan.fail("text after the document");
  return document;
}

std::optional<std::string_view> syncRowMember(std::string_view row, std::string_view name) {
  std::optional<std::string_view> found;  // the last one, as a decoder keeps it
  SyncRowScanner scan(row);
  // `row` must be an object, since members() throws otherwise; every member is visited, so the
  // last match wins.
  scan.members([&](std::string_view token) {
    std::string owned;
    const auto value = scan.value();
    if (keyName(token, owned) == name) found = value;
  });
  return found;
}

std::string decodedSyncString(std::string_view token) { return readJsonText(token).get<std::string>(); }

}  // namespace vandrelle
