#include "app/screens/auth/second_factor_prompt.h"

#include "app/providers/sync_status_provider.h"
#include "app/screen_context.h"
#include "app/screens/auth/mfa_verify_screen.h"
#include "app/services/cloud/sync_service.h"

namespace vandrelle {

SecondFactorPrompt::SecondFactorPrompt(const ScreenContext& context)
    : context_(context), awaited_(SyncService::status().awaitsSecondFactor) {
  statusWatch_ = context.container().watch(syncStatusProvider, [this] { onStatus(); });
}

void SecondFactorPrompt::onStatus() {
  const SyncStatus* status = context_.container().read(syncStatusProvider).valueOrNull();
  const bool awaits = status && status->awaitsSecondFactor;
  const bool reported = awaits && !awaited_;
  awaited_ = awaits;
  if (!reported || !SyncService::sessionAwaitsSecondFactor()) return;
  if (dynamic_cast<MfaVerifyScreen*>(context_.modalHost().topContent())) return;
  MfaVerifyScreen::open(context_);
}

}  // namespace vandrelle
