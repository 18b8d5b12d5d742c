/*
 * Reads a JSON object's members in text order at the cost of a sorted parse: a full parse into a
 * key-sorted object gives the values, and a second SAX pass over the same text gives the order of
 * the outermost keys. Each key then moves its value out of the sorted object, which empties as it
 * goes.
 */
#include "app/services/data_exchange/json_object_entries.h"

#include "platform/backend/nesting_bounded_json.h"

namespace vandrelle {
namespace {

using PlainJson = nlohmann::json;

// Collects the keys of the outermost object in text order, and nothing else.
class TopLevelKeys final : public nlohmann::json_sax<PlainJson> {
 public:
  std::vector<std::string> keys;

  bool null() override { return true; }
  bool boolean(bool) override { return true; }
  bool number_integer(number_integer_t) override { return true; }
  bool number_unsigned(number_unsigned_t) override { return true; }
  bool number_float(number_float_t, const string_t&) override { return true; }
  bool string(string_t&) override { return true; }
  bool binary(binary_t&) override { return true; }
  bool start_object(std::size_t) override { return enter(); }
  bool end_object() override { return leave(); }
  bool start_array(std::size_t) override { return enter(); }
  bool end_array() override { return leave(); }
  bool key(string_t& text) override {
    // Depth 1 is inside the outermost object only; keys of nested objects and of objects within
    // arrays sit deeper.
    if (depth_ == 1) keys.push_back(text);
    return true;
  }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

 private:
  bool enter() {
    ++depth_;
    return true;
  }
  bool leave() {
    --depth_;
    return true;
  }
  int depth_ = 0;
};

}  // namespace

std::optional<std::vector<std::pair<std::string, PlainJson>>> readJsonObjectEntries(std::string_view text) {
  // Sorted by key, quick to fill; as deep as the app reads any JSON.
  PlainJson members = parseNestingBoundedJsonOrDiscarded<PlainJson>(text);
  // A discarded parse is not an object, so text that fails to parse ends here, before the second
  // pass.
  if (!members.is_object()) return std::nullopt;
  TopLevelKeys order;
  PlainJson::sax_parse(text, &order);
  std::vector<std::pair<std::string, PlainJson>> entries;
  entries.reserve(members.size());
  for (std::string& key : order.keys) {
    auto member = members.find(key);
    if (member == members.end()) continue;  // a repeated key, already taken
    entries.emplace_back(std::move(key), std::move(*member));
    // Erasing makes a later occurrence of the same key miss, so the member keeps the position of
    // its first.
    members.erase(member);
  }
  return entries;
}

}  // namespace vandrelle
