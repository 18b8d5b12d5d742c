#pragma once

#include <optional>

#include "platform/backend/auth_records.h"
#include "platform/state/notifier.h"
#include "platform/state/stream_provider.h"

namespace vandrelle {

// The authentication state for screens: every change the backend client
// reports, and the user and the logged-in flag computed again after each.

extern const StreamProvider<AuthState> authStateProvider;

class CurrentUserNotifier : public Notifier<std::optional<AuthUser>> {
 protected:
  std::optional<AuthUser> build(Ref& ref) override;
};
extern const NotifierProvider<CurrentUserNotifier> currentUserProvider;

class IsLoggedInNotifier : public Notifier<bool> {
 protected:
  bool build(Ref& ref) override;
};
extern const NotifierProvider<IsLoggedInNotifier> isLoggedInProvider;

}  // namespace vandrelle
