#pragma once

#include <nlohmann/json.hpp>

#include <stdexcept>
#include <string>

namespace vandrelle::devbackend {

// A refusal that a route answers with `status` and `body`; thrown from deep
// inside a request's work so that each rule reads as one line.
class ApiFailure : public std::runtime_error {
 public:
  ApiFailure(int status, nlohmann::json body)
      : std::runtime_error(body.value("message", "request refused")), status_(status), body_(std::move(body)) {}

  // An authentication error in the form of API version 2024-01-01.
  static ApiFailure auth(int status, const std::string& code, const std::string& message) {
    return ApiFailure(status, {{"code", code}, {"message", message}});
  }

  // A table error in the REST API's form: code, details, hint, message.
  static ApiFailure rest(int status, const std::string& code, const std::string& message) {
    return ApiFailure(status, {{"code", code}, {"details", nullptr}, {"hint", nullptr}, {"message", message}});
  }

  int status() const { return status_; }
  const nlohmann::json& body() const { return body_; }

 private:
  int status_;
  nlohmann::json body_;
};

}  // namespace vandrelle::devbackend
