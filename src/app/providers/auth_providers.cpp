#include "app/providers/auth_providers.h"

#include "app/services/cloud/auth_service.h"
#include "platform/backend/backend_client.h"

namespace vandrelle {

const StreamProvider<AuthState> authStateProvider([](Ref&) { return AuthService::authStateChanges(); });

// No client, no session: the state stream can still report a sign-out while
// the client goes away.
std::optional<AuthUser> CurrentUserNotifier::build(Ref& ref) {
  ref.watch(authStateProvider);
  if (!BackendClient::isInitialized()) return std::nullopt;
  return AuthService::currentUser();
}
const NotifierProvider<CurrentUserNotifier> currentUserProvider;

bool IsLoggedInNotifier::build(Ref& ref) {
  ref.watch(authStateProvider);
  return BackendClient::isInitialized() && AuthService::isLoggedIn();
}
const NotifierProvider<IsLoggedInNotifier> isLoggedInProvider;

}  // namespace vandrelle
