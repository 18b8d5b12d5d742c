#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "app/models/category.h"
#include "app/services/data_exchange/categorization_service.h"

namespace vandrelle {

// Maps a category text onto the name of one of a fixed list of categories:
// by normalised name, then through the alias table, then by the most words
// shared with a name (at least two), else the fallback category. The list is
// indexed once, so one import can ask many times.
//
// Threads: any; immutable after construction.
class CategoryNameMatcher {
 public:
  explicit CategoryNameMatcher(const std::vector<Category>& categories);

  std::string match(std::string_view text, bool income) const;

 private:
  std::optional<std::string> nameOf(const std::string& normalised) const;
  std::optional<std::string> aliasOf(const std::string& normalised, bool income) const;
  std::string mostWordsShared(const std::string& normalised, bool income) const;

  // Normalised name -> name, in the order each normalised name first came; a
  // later category with the same normalised name gives the name.
  std::vector<std::pair<std::string, std::string>> names_;
  std::unordered_map<std::string, std::size_t> positions_;
  std::unordered_map<std::string, std::string> incomeAliases_;
  std::unordered_map<std::string, std::string> expenseAliases_;
};

}  // namespace vandrelle
