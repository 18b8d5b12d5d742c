#pragma once

#include <concepts>
#include <map>
#include <optional>
#include <vector>

namespace vandrelle {

// Whether values of V can be compared with ==. std::vector, std::map and
// std::optional declare == for any element type, so the concept alone says
// yes for a list of records that have no equality; this looks through them.
template <class V>
struct HasValueEquality {
  static constexpr bool value = std::equality_comparable<V>;
};
template <class E, class A>
struct HasValueEquality<std::vector<E, A>> {
  static constexpr bool value = HasValueEquality<E>::value;
};
template <class K, class E, class C, class A>
struct HasValueEquality<std::map<K, E, C, A>> {
  static constexpr bool value = std::equality_comparable<K> && HasValueEquality<E>::value;
};
template <class E>
struct HasValueEquality<std::optional<E>> {
  static constexpr bool value = HasValueEquality<E>::value;
};

template <class V>
concept ValueComparable = HasValueEquality<V>::value;

}  // namespace vandrelle
