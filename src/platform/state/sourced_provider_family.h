#pragma once

#include <functional>
#include <memory>

#include "platform/state/provider_container.h"
#include "platform/state/provider_family.h"
#include "platform/state/provider_ref.h"

namespace vandrelle {

// The family form: the key is passed on to the source function.
template <class Element, class Key, class Source>
class SourcedProviderFamily : public ProviderFamily<Key, Element> {
 public:
  using MakeSource = std::function<Source(Ref&, const Key&)>;
  explicit SourcedProviderFamily(MakeSource source)
      : ProviderFamily<Key, Element>([source = std::move(source)](ProviderContainer& container, const Key& key) {
          return std::make_shared<Element>(container, [source, key](Ref& ref) { return source(ref, key); });
        }) {}
};

}  // namespace vandrelle
