#pragma once

#include <functional>
#include <memory>

#include "platform/state/provider_container.h"
#include "platform/state/provider_ref.h"
#include "platform/state/single_provider.h"

namespace vandrelle {

// Providers whose element is built as `Element(container, source)`, where
// `source` is a function of Ref& giving `Source` (a task, a stream, ...).
template <class Element, class Source>
class SourcedProvider : public SingleProvider<Element> {
 public:
  using MakeSource = std::function<Source(Ref&)>;
  explicit SourcedProvider(MakeSource source)
      : SingleProvider<Element>([source = std::move(source)](ProviderContainer& container) {
          return std::make_shared<Element>(container, source);
        }) {}
};

}  // namespace vandrelle
