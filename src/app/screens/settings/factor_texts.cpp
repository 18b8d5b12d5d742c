/*
 * Turns an auth factor's fields into the strings its card shows.
 */
#include "app/screens/settings/factor_texts.h"

#include "platform/clock/iso_date_time.h"
#include "platform/format/date_text.h"

namespace vandrelle::factor_texts {

std::string title(const AuthFactor& factor, std::size_t position) {
  if (factor.friendlyName && !factor.friendlyName->empty()) return *factor.friendlyName;
  // An empty name falls back too: position 3 gives "Authenticator 3".
  return "Authenticator " + std::to_string(position);
}

std::string status(const AuthFactor& factor) { return factor.isVerified() ? "Active" : "Unverified"; }

std::string added(const std::string& createdAt) {
  const auto created = parseIsoDateTime(createdAt);
  // A string that fails to parse is shown raw after "Added ".
  return "Added " + (created ? formatDateSkeleton(*created, "yMMMd") : createdAt);
}

}  // namespace vandrelle::factor_texts
