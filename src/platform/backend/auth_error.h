#pragma once

#include <stdexcept>
#include <string>

namespace vandrelle {

// The backend refused an authentication request. The text form is
// "AuthError(message: <message>, statusCode: <status>, code: <code>)", so a
// screen that strips "AuthError(message: " and cuts before the first ","
// shows the server's message.
class AuthError : public std::runtime_error {
 public:
  AuthError(std::string message, int status, std::string code)
      : std::runtime_error("AuthError(message: " + message + ", statusCode: " + std::to_string(status) +
                           ", code: " + code + ")"),
        message_(std::move(message)),
        status_(status),
        code_(std::move(code)) {}

  const std::string& message() const { return message_; }
  int status() const { return status_; }
  // The server's error code ("invalid_credentials"); empty when it gave none.
  const std::string& code() const { return code_; }

 private:
  std::string message_;
  int status_;
  std::string code_;
};

}  // namespace vandrelle
