/*
 * Holds the process's single set of backend clients in a function-local static and hands them out
 * through BackendClient's static getters. initialize() builds the AuthClient first, recovers its
 * session and starts its refresh, then gives the functions and REST clients a shared handle to it.
 * The auth pointer doubles as the initialised flag, so it is stored last.
 */
#include "platform/backend/backend_client.h"

#include <stdexcept>

namespace vandrelle {
namespace {

struct Clients {
  std::shared_ptr<AuthClient> auth;
  std::unique_ptr<FunctionsClient> functions;
  std::unique_ptr<RestClient> rest;
};

Clients& clients() {
  static Clients instance;
  return instance;
}

const Clients& requireClients() {
  const auto& current = clients();
  // Only auth is checked, because initialize sets it after the other two, so a non-null auth means
  // all three exist.
  if (!current.auth) throw std::logic_error("The backend client is used before BackendClient::initialize");
  return current;
}

}  // namespace

void BackendClient::initialize(BackendOptions options) {
  auto& current = clients();
  if (current.auth) throw std::logic_error("BackendClient::initialize is called twice");
  if (options.url.empty() || options.anonKey.empty())
    throw std::invalid_argument("The backend client needs an address and a key");
  while (!options.url.empty() && options.url.back() == '/') options.url.pop_back();
  auto auth = AuthClient::create(std::move(options));
  auth->recoverSession();
  auth->startAutoRefresh();
  current.functions = std::make_unique<FunctionsClient>(auth);
  current.rest = std::make_unique<RestClient>(auth);
  current.auth = std::move(auth);
}

bool BackendClient::isInitialized() { return static_cast<bool>(clients().auth); }
AuthClient& BackendClient::auth() { return *requireClients().auth; }
std::shared_ptr<AuthClient> BackendClient::authHandle() { return requireClients().auth; }
FunctionsClient& BackendClient::functions() { return *requireClients().functions; }
RestClient& BackendClient::rest() { return *requireClients().rest; }

void BackendClient::resetForTesting() {
  auto& current = clients();
  // The refresh stops before the pointers go, and the clients that share the auth handle are
  // dropped before it.
  if (current.auth) current.auth->stopAutoRefresh();
  current.rest.reset();
  current.functions.reset();
  current.auth.reset();
}

}  // namespace vandrelle
