/*
 * Keeps the last count passed on in state that every copy shares, so the listener never sees
 * counts run back.
 */
#include "platform/async/row_progress.h"

#include <utility>

namespace vandrelle {

RowProgress::RowProgress(Listener listener) : shared_(std::make_shared<Shared>(Shared{.listener = std::move(listener)})) {}

void RowProgress::report(std::size_t done, std::size_t total) const {
  if (!shared_ || !shared_->listener) return;
  Shared& shared = *shared_;
  // After 50 of 80 has been passed on, 30 of 90 is dropped and 50 of 90 passes.
  if (shared.reported && (done < shared.done || (done == shared.done && total == shared.total))) return;
  shared.reported = true;
  shared.done = done;
  shared.total = total;
  shared.listener(done, total);
}

}  // namespace vandrelle
