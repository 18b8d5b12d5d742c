#include "app/screens/auth/second_factor_prompt.h"

#include "app/screen_context.h"
#include "app/screens/auth/mfa_verify_screen.h"
#include "app/services/cloud/sync_service.h"

namespace vandrelle {

// Every status, not only changed ones: a run that finds the factor still owed
// reports it again, and brings the page back if it has gone.
SecondFactorPrompt::SecondFactorPrompt(const ScreenContext& context)
    : context_(context),
      statuses_(SyncService::statusStream().listen([this](SyncStatus status) { onStatus(status); })) {}

void SecondFactorPrompt::onStatus(const SyncStatus& status) {
  // The first status a listener hears may be an old one: the session decides.
  if (!status.awaitsSecondFactor || !SyncService::sessionAwaitsSecondFactor()) return;
  if (dynamic_cast<MfaVerifyScreen*>(context_.modalHost().topContent())) return;
  MfaVerifyScreen::open(context_);
}

}  // namespace vandrelle
