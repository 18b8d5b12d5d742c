#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vandrelle {

// The selection of the net-worth series: one account, a set of account
// types, or everything, with the caption the chart shows for it.
//
// Equality ignores the caption, so assigning a filter that differs only in
// its label changes nothing that watchers hear of. Two type lists are equal
// when both are absent, or both present with the same length and each type of
// either found in the other, order ignored (a symmetric rule: ["a", "a"] and
// ["a", "b"] differ both ways). The hash agrees: it folds the distinct type
// names, whatever their order or repetition.
//
// Immutable. Threads: any.
class NetWorthFilter {
 public:
  struct Fields {
    std::optional<std::string> accountId{};
    std::optional<std::vector<std::string>> accountTypes{};
    std::string label{};
  };

  explicit NetWorthFilter(Fields fields) : fields_(std::move(fields)) {}

  // The unfiltered series, labelled "All".
  static NetWorthFilter all();

  const std::optional<std::string>& accountId() const { return fields_.accountId; }
  const std::optional<std::vector<std::string>>& accountTypes() const { return fields_.accountTypes; }
  const std::string& label() const { return fields_.label; }

  friend bool operator==(const NetWorthFilter& a, const NetWorthFilter& b);

 private:
  Fields fields_;
};

}  // namespace vandrelle

// The hash of the account id, exclusive-or the hashes of the distinct type
// names (nothing when there is no type list).
template <>
struct std::hash<vandrelle::NetWorthFilter> {
  std::size_t operator()(const vandrelle::NetWorthFilter& filter) const;
};
