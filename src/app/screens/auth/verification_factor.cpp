/*
 * Makes two passes over the list: first for a factor whose type is exactly "totp" and which
 * isVerified, then for any "totp" factor. For [unverified A, verified B], B is returned.
 */
#include "app/screens/auth/verification_factor.h"

#include <algorithm>

namespace vandrelle {
namespace {

constexpr char kTotp[] = "totp";

}  // namespace

std::optional<AuthFactor> verificationFactor(const std::vector<AuthFactor>& factors) {
  const auto isTotp = [](const AuthFactor& factor) { return factor.factorType == kTotp; };
  auto found = std::find_if(factors.begin(), factors.end(),
                            [&](const AuthFactor& factor) { return isTotp(factor) && factor.isVerified(); });
  if (found == factors.end()) found = std::find_if(factors.begin(), factors.end(), isTotp);
  if (found == factors.end()) return std::nullopt;
  return *found;
}

}  // namespace vandrelle
