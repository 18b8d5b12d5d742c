/*
 * Collects the ids of the rows in the five per-table lists by streaming the full-state document
 * through a SAX reader, without building a decoded tree. The reader tracks nesting depth: a key at
 * depth 1 names the list, and a key "id" at depth 3 is a row's id within it. Only string ids are
 * kept. A parse error throws std::runtime_error.
 */
#include "app/services/cloud/sync_row_ids.h"

#include <nlohmann/json.hpp>

#include <stdexcept>

#include "app/services/ledger/full_state_lists.h"

namespace vandrelle {
namespace {

namespace lists = full_state_lists;

// Notes the text value of "id" in each object directly inside one of the
// lists; everything else is only lexed.
class RowIdReader : public nlohmann::json_sax<nlohmann::json> {
 public:
  explicit RowIdReader(SyncRowIds& ids) : ids_(ids) {}

  bool key(string_t& name) override {
    // Each top-level key picks the list. A member outside the five sets list_ to null so its
    // contents are skipped. operator[] creates the set even for a list with no rows.
    if (depth_ == 1) list_ = isSyncFallbackList(name) ? &ids_[name] : nullptr;
    // In {"accounts":[{"id":"a1"}]} the top object opens depth 1, the array depth 2 and the row
    // object depth 3, where "id" is seen.
    idNext_ = depth_ == 3 && list_ && name == "id";
    return true;
  }
  bool string(string_t& value) override {
    if (idNext_) list_->insert(value);
    return scalar();
  }
  bool null() override { return scalar(); }
  bool boolean(bool) override { return scalar(); }
  bool number_integer(number_integer_t) override { return scalar(); }
  bool number_unsigned(number_unsigned_t) override { return scalar(); }
  bool number_float(number_float_t, const string_t&) override { return scalar(); }
  bool binary(binary_t&) override { return scalar(); }
  bool start_object(std::size_t) override { return open(); }
  bool end_object() override { return close(); }
  bool start_array(std::size_t) override { return open(); }
  bool end_array() override { return close(); }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& error) override {
    throw std::runtime_error(std::string("The agreed document cannot be read: ") + error.what());
  }

 private:
  bool scalar() {
    idNext_ = false;
    return true;
  }
  bool open() {
    ++depth_;
    // Clearing the flag here means an id whose value is an object or array is never noted.
    idNext_ = false;
    return true;
  }
  bool close() {
    --depth_;
    return true;
  }

  SyncRowIds& ids_;
  std::set<std::string>* list_ = nullptr;  // the open list's ids, when it is one of the five
  int depth_ = 0;
  bool idNext_ = false;
};

}  // namespace

bool isSyncFallbackList(std::string_view list) {
  return list == lists::kAccounts || list == lists::kInvestmentHoldings || list == lists::kAccountSnapshots ||
         list == lists::kHoldingSnapshots || list == lists::kTransactions;
}

SyncRowIds fallbackRowIdsOf(std::string_view document) {
  SyncRowIds ids;
  RowIdReader reader(ids);
  nlohmann::json::sax_parse(document, &reader);
  return ids;
}

}  // namespace vandrelle
