#pragma once

#include "platform/state/async_value.h"

namespace vandrelle {

// How the dashboard's sections read a provider's value: a value counts as
// shown data while the provider holds one and has not failed since (a
// recomputation keeps showing it); failed is an error that no recomputation
// is answering yet; anything else is loading. GTK-free.
template <class T>
bool hasFailed(const AsyncValue<T>& value) {
  return value.hasError() && !value.isLoading();
}

// The data shown, or null while loading or failed.
template <class T>
const T* shownData(const AsyncValue<T>& value) {
  return hasFailed(value) ? nullptr : value.valueOrNull();
}

// The data shown, or `fallback` (an empty list or map) while loading or failed.
template <class T>
const T& shownDataOr(const AsyncValue<T>& value, const T& fallback) {
  const T* data = shownData(value);
  return data ? *data : fallback;
}

}  // namespace vandrelle
