#pragma once

#include "app/services/cloud/sync_status.h"
#include "platform/async/subscription.h"

namespace vandrelle {

class ScreenContext;

// Opens `MfaVerifyScreen` when the sync engine reports that the session
// awaits its second factor (the account gained one on another device since
// this session began), as a fresh password sign-in of such an account does:
// at each such report of a run, while the session still awaits it, unless a
// verification page is on top already. The page's success puts a new shell
// in place, whose first frame syncs again.
//
// Threads: main loop only; the context outlives the prompt.
class SecondFactorPrompt {
 public:
  explicit SecondFactorPrompt(const ScreenContext& context);

 private:
  // Signal handlers
  void onStatus(const SyncStatus& status);

  const ScreenContext& context_;
  Subscription statuses_;
};

}  // namespace vandrelle
