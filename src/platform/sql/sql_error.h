#pragma once

#include <exception>
#include <stdexcept>
#include <string>

namespace vandrelle {

// An error reported by SQLite; `what()` carries SQLite's own message.
class SqlError : public std::runtime_error {
 public:
  SqlError(int code, const std::string& message) : std::runtime_error(message), code_(code) {}
  int code() const { return code_; }

 private:
  int code_;
};

// Whether `error` is an SqlError saying that another connection or process
// held the file (SQLITE_BUSY or SQLITE_LOCKED, any extended code): worth
// another try once the store is free, not a broken file.
bool isLockConflict(std::exception_ptr error);

// Whether `error` is an SqlError saying the statement was stopped to give
// way (SQLITE_INTERRUPT): a stream's run that a waiting job cut short.
bool isGivingWay(std::exception_ptr error);

}  // namespace vandrelle
