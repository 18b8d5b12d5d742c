#pragma once

#include <cstddef>
#include <functional>
#include <memory>

namespace vandrelle {

// How far a long operation over the rows of a file has come: `done` of
// `total` rows, handed to a listener as the work goes. The counts it passes
// on never run back: an operation that starts over (a ledger write run again
// after a rate download) reads its first rows again, and those are not
// passed on until it is past the count already given. A progress made
// without a listener reports to no one, so an operation takes one always.
//
// Threads: report() from one thread at a time, the one doing the work; the
// listener runs there. Copies share one count.
class RowProgress {
 public:
  using Listener = std::function<void(std::size_t done, std::size_t total)>;

  RowProgress() = default;
  explicit RowProgress(Listener listener);

  // Passes `done` of `total` on when it is the first count, or above the
  // last one passed on, or the same count of a new total.
  void report(std::size_t done, std::size_t total) const;
  // Whether a listener hears the counts: work that costs something only to
  // count its rows may skip it when none does.
  bool hasListener() const { return shared_ && shared_->listener; }

 private:
  struct Shared {
    Listener listener;
    bool reported = false;
    std::size_t done = 0;
    std::size_t total = 0;
  };
  std::shared_ptr<Shared> shared_;
};

}  // namespace vandrelle
