// Authentication answers and the stored session: an answer read as a
// session (or a user) is stored and loaded back to the same session; an
// answer of the wrong shape is refused with std::invalid_argument, and a
// stored session that cannot be read is no session.
#include <cstddef>
#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>

#include "fuzz/fuzz_check.h"
#include "platform/backend/auth_json.h"
#include "platform/backend/json_reader.h"
#include "platform/backend/nesting_bounded_json.h"
#include "platform/backend/session_storage.h"

namespace {

// The preference store of the stored-session check, in memory.
std::map<std::string, std::string> storedPreferences;

vandrelle::PreferencePort memoryPreferences() {
  using vandrelle::Task;
  return {.get = [](const std::string& key) -> std::optional<std::string> {
            const auto found = storedPreferences.find(key);
            if (found == storedPreferences.end()) return std::nullopt;
            return found->second;
          },
          .set = [](const std::string& key, const std::string& value) {
            return Task<void>::capture([&] { storedPreferences[key] = value; });
          },
          .remove = [](const std::string& key) { return Task<void>::capture([&] { storedPreferences.erase(key); }); }};
}

void checkSessionAnswer(const nlohmann::json& answer) {
  using namespace vandrelle;
  AuthSession session;
  try {
    session = authSessionFromJson(answer);
  } catch (const std::invalid_argument&) {
    return;
  }
  const SessionStorage storage("http://127.0.0.1:1", memoryPreferences());
  storage.saveSession(session).wait();
  fuzz::requireProperty(storage.loadSession() == session, "a session stored loads back the same");
  (void)tokenAssuranceLevel(session);
}

void checkUserAnswer(const nlohmann::json& answer) {
  using namespace vandrelle;
  try {
    const auto user = authUserFromJson(answer);
    const AuthSession session{.accessToken = "a.b.c", .refreshToken = "r", .expiresAt = 1, .user = user};
    fuzz::requireProperty(authSessionFromJson(authSessionToJson(session)).user == user,
                          "a user read is written and read back the same");
  } catch (const std::invalid_argument&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vandrelle;
  const std::string text(reinterpret_cast<const char*>(data), size);
  // As the session store reads its entry: whatever the text, a session or none.
  storedPreferences = {{sessionStorageKey("http://127.0.0.1:1"), text}};
  (void)SessionStorage("http://127.0.0.1:1", memoryPreferences()).loadSession();

  const auto answer = parseNestingBoundedJsonOrDiscarded<nlohmann::json>(text);
  if (answer.is_discarded()) return 0;
  checkSessionAnswer(answer);
  checkUserAnswer(answer);
  if (answer.is_object()) {
    try {
      (void)totpEnrollmentFromJson(answer);
    } catch (const std::invalid_argument&) {
    }
  }
  return 0;
}
