#include "app/services/ledger/json_value_builder.h"

#include <utility>

namespace vandrelle {

// Only the innermost open container ever changes, and only its closed
// children move when it grows, so the pointers of the open chain stay valid.
JsonValueBuilder::Json* JsonValueBuilder::place(Json value) {
  Json& parent = *open_.back();
  if (parent.is_array()) {
    parent.push_back(std::move(value));
    return &parent.back();
  }
  Json& slot = parent[key_];
  slot = std::move(value);
  return &slot;
}

void JsonValueBuilder::open(Json container) {
  if (open_.empty()) {
    root_ = std::move(container);
    open_.push_back(&root_);
  } else {
    open_.push_back(place(std::move(container)));
  }
}

void JsonValueBuilder::add(Json value) { place(std::move(value)); }

bool JsonValueBuilder::close() {
  open_.pop_back();
  return open_.empty();
}

}  // namespace vandrelle
