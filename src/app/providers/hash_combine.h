#pragma once

#include <cstddef>
#include <functional>

namespace vandrelle {

// Folds `value`'s hash into `seed` so that the order of the folded values
// counts (the golden-ratio mix).
template <class T>
void hashCombine(std::size_t& seed, const T& value) {
  seed ^= std::hash<T>{}(value) + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
}

}  // namespace vandrelle
