#pragma once

#include <optional>

namespace vandrelle {

// Applies one optional replacement of a copy operation: an absent value keeps
// the field, so a copy never clears one.
template <class T>
void replaceIfGiven(T& field, const std::optional<T>& replacement) {
  if (replacement) field = *replacement;
}

template <class T>
void replaceIfGiven(std::optional<T>& field, const std::optional<T>& replacement) {
  if (replacement) field = replacement;
}

}  // namespace vandrelle
