#pragma once

#include <stdexcept>
#include <string>

namespace vandrelle {

// A table request failed: the backend refused it (its status, its code such
// as "PGRST205" or "42501", its message), or a success answer was not what
// was asked. The code is empty when the backend gave none. The message is
// the server's text cut to one line (server_text.h). The text form is
// "RestError(message: <message>, status: <status>, code: <code>)".
class RestError : public std::runtime_error {
 public:
  RestError(int status, std::string code, std::string message)
      : std::runtime_error("RestError(message: " + message + ", status: " + std::to_string(status) +
                           ", code: " + code + ")"),
        status_(status),
        code_(std::move(code)),
        message_(std::move(message)) {}

  int status() const { return status_; }
  const std::string& code() const { return code_; }
  const std::string& message() const { return message_; }

 private:
  int status_;
  std::string code_;
  std::string message_;
};

}  // namespace vandrelle
