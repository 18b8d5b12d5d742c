#pragma once

#include <stdexcept>
#include <string>

namespace vandrelle {

// A backend function answered with a status outside 200-299.
class FunctionError : public std::runtime_error {
 public:
  FunctionError(const std::string& function, int status, const std::string& message)
      : std::runtime_error("Backend function " + function + " failed (" + std::to_string(status) + "): " + message),
        status_(status) {}
  int status() const { return status_; }

 private:
  int status_;
};

}  // namespace vandrelle
