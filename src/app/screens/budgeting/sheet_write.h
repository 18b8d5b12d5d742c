#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/screens/transactions/awaited_steps.h"
#include "platform/async/liveness.h"
#include "platform/ui/modal_host.h"

namespace vandrelle {

// The write behind a budgeting sheet's or dialog's main button, one at a
// time (a second press while one runs does nothing, so it never doubles).
// The steps run one after the other; once all succeeded `afterWrite` runs
// (also when the sheet is gone by then, so it must not touch the sheet) and
// the route closes if it is still open. A failure is logged with
// `failurePrefix` and leaves the route open for another try, without a
// message.
//
// Owned by the sheet's body; results for a body that is gone close nothing.
// Threads: main loop only.
class SheetWrite {
 public:
  explicit SheetWrite(ModalHost& host) : host_(host) {}
  SheetWrite(const SheetWrite&) = delete;
  SheetWrite& operator=(const SheetWrite&) = delete;

  void setRoute(ModalHost::RouteId route) { route_ = route; }
  bool running() const { return running_; }

  void start(std::vector<AwaitedStep> steps, std::string failurePrefix, std::function<void()> afterWrite = {});

 private:
  ModalHost& host_;
  std::optional<ModalHost::RouteId> route_;
  bool running_ = false;
  Liveness liveness_;
};

}  // namespace vandrelle
