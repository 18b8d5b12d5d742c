#pragma once

#include "app/services/cloud/sync_status.h"
#include "platform/state/scoped_connection.h"

namespace vandrelle {

class ScreenContext;

// Opens `MfaVerifyScreen` when the sync engine reports that the session
// awaits its second factor (the account gained one on another device since
// this session began), as a fresh password sign-in of such an account does:
// once per report, only while the session still awaits it, and not over a
// verification page already on top. The page's success puts a new shell in
// place, whose first frame syncs again.
//
// Threads: main loop only; the context outlives the prompt.
class SecondFactorPrompt {
 public:
  explicit SecondFactorPrompt(const ScreenContext& context);

 private:
  // Signal handlers
  void onStatus();

  const ScreenContext& context_;
  bool awaited_ = false;
  ScopedConnection statusWatch_;
};

}  // namespace vandrelle
