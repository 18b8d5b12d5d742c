#pragma once

#include <nlohmann/json.hpp>

#include <memory>
#include <string>

#include "platform/async/task.h"
#include "platform/backend/auth_client.h"

namespace vandrelle {

// Calls the backend's functions (/functions/v1/<name>) as the signed-in user.
// A status outside 200-299 fails with FunctionError.
//
// Threads: any; requests run on the background executor.
class FunctionsClient {
 public:
  explicit FunctionsClient(std::shared_ptr<AuthClient> auth) : auth_(std::move(auth)) {}

  // The JSON answer (null for an empty body) of POST /functions/v1/<name>.
  Task<nlohmann::json> invoke(const std::string& name, const nlohmann::json& body = nlohmann::json::object());

 private:
  std::shared_ptr<AuthClient> auth_;
};

}  // namespace vandrelle
