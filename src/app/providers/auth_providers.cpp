#include "app/providers/auth_providers.h"

#include "app/services/cloud/auth_service.h"

namespace vandrelle {

const StreamProvider<AuthState> authStateProvider([](Ref&) { return AuthService::authStateChanges(); });

std::optional<AuthUser> CurrentUserNotifier::build(Ref& ref) {
  ref.watch(authStateProvider);
  return AuthService::currentUser();
}
const NotifierProvider<CurrentUserNotifier> currentUserProvider;

bool IsLoggedInNotifier::build(Ref& ref) {
  ref.watch(authStateProvider);
  return AuthService::isLoggedIn();
}
const NotifierProvider<IsLoggedInNotifier> isLoggedInProvider;

}  // namespace vandrelle
