#pragma once

#include <set>
#include <string>

namespace vandrelle {

// What a connection knows of one query stream it feeds: the tables the
// stream reads, and a call after each committed job that changed one of them.
//
// Threads: `tablesChanged` on the connection's worker.
class SqlStreamWatcher {
 public:
  virtual ~SqlStreamWatcher() = default;
  virtual const std::set<std::string>& tables() const = 0;
  virtual void tablesChanged() = 0;
};

}  // namespace vandrelle
