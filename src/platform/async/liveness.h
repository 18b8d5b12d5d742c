#pragma once

#include <memory>
#include <stdexcept>
#include <type_traits>
#include <utility>

namespace vandrelle {

// Ends a flow whose owner was destroyed before one of its steps ran.
class OwnerGone : public std::runtime_error {
 public:
  OwnerGone() : std::runtime_error("The owner of this flow is gone") {}
};

// Tells a late callback whether its receiver still exists. An object keeps a
// Liveness as its last member, so it is destroyed first and no guarded
// callback runs while the object's other members are dying: a result that
// arrives for a closed sheet is dropped, never a use-after-free.
//
// Threads: the owner and its guarded callbacks on the main loop only.
class Liveness {
 public:
  Liveness() = default;
  Liveness(const Liveness&) = delete;
  Liveness& operator=(const Liveness&) = delete;

  // `f` wrapped so that it runs only while the owner lives; it takes the
  // same arguments and returns nothing.
  template <class F>
  auto guard(F f) const {
    return [token = std::weak_ptr<const Token>(token_), f = std::move(f)](auto&&... args) {
      if (token.lock()) f(std::forward<decltype(args)>(args)...);
    };
  }

  // `step` wrapped for `Task::next`: it runs only while the owner lives;
  // once the owner is gone it throws OwnerGone, which skips the later steps.
  template <class Step>
  auto guardStep(Step step) const {
    return [token = std::weak_ptr<const Token>(token_), step = std::move(step)](
               auto&&... args) -> std::invoke_result_t<const Step&, decltype(args)...> {
      if (!token.lock()) throw OwnerGone();
      return step(std::forward<decltype(args)>(args)...);
    };
  }

 private:
  struct Token {};
  std::shared_ptr<const Token> token_ = std::make_shared<const Token>();
};

}  // namespace vandrelle
