#pragma once

#include <exception>
#include <functional>

namespace vandrelle {

class SqlSession;

// What a connection's worker runs: the session, or the error that kept the
// file from opening (then the session is null).
using SqlWorkerJob = std::function<void(SqlSession*, std::exception_ptr)>;

}  // namespace vandrelle
