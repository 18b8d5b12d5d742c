#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/sql/sql_connection.h"
#include "tests/support/main_loop_pump.h"
#include "tests/support/temp_data_home.h"

namespace vandrelle {
namespace {

using namespace std::chrono_literals;
using testkit::pumpUntil;
using testkit::pumpWait;
using testkit::TempDirectory;

// The error message of a finished task, or nullopt when it succeeded.
std::optional<std::string> errorOf(const Task<void>& task) {
  try {
    pumpWait(task);
    return std::nullopt;
  } catch (const std::exception& error) {
    return std::string(error.what());
  }
}

void waitFor(const std::atomic<bool>& flag) {
  const auto deadline = std::chrono::steady_clock::now() + 20s;
  while (!flag && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(1ms);
}

// Where the database goes. When asked to, the first opening finds a plain
// file where its folder should be, so SQLite cannot open it; the file is gone
// by the next try.
class DatabaseFile {
 public:
  explicit DatabaseFile(bool blockFirstOpening) : blockFirstOpening_(blockFirstOpening) {}

  // Worker only.
  std::filesystem::path locate() {
    const auto folder = temp_.path() / "data";
    if (blockFirstOpening_ && firstTry_) {
      std::ofstream(folder) << "in the way";
    } else {
      std::filesystem::remove(folder);
    }
    firstTry_ = false;
    return folder / "test.db";
  }

 private:
  TempDirectory temp_;
  bool blockFirstOpening_;
  bool firstTry_ = true;
};

struct OpeningCase {
  const char* name;
  bool locateFails;
  bool firstOpenFails;
  bool prepareFails;
  bool firstSucceeds;
  bool secondSucceeds;
  int locates;
  int opens;
  int prepares;
};

const OpeningCase kOpeningCases[] = {
    {"a sound opening runs once for two jobs", false, false, false, true, true, 1, 1, 1},
    {"a failure to locate the file is remembered", true, false, false, false, false, 1, 0, 0},
    {"a failure to open the file is tried again by the next job", false, true, false, false, true, 2, 1, 1},
    {"a failed preparation is remembered", false, false, true, false, false, 1, 1, 1},
};

TEST(SqlConnectionOpening, RunsOnceForJobsIssuedTogetherAndRemembersWhatItShould) {
  for (const auto& c : kOpeningCases) {
    DatabaseFile file(c.firstOpenFails);
    std::atomic<bool> bothIssued{false};
    std::atomic<int> locates{0};
    std::atomic<int> prepares{0};
    SqlConnection connection({[&] {
                                waitFor(bothIssued);
                                ++locates;
                                if (c.locateFails) throw std::runtime_error("no home folder");
                                return file.locate();
                              },
                              [&](SqlSession& session) {
                                ++prepares;
                                if (c.prepareFails) throw std::runtime_error("migration failed");
                                session.execute("CREATE TABLE t(x)");
                              }});
    auto insert = [](SqlSession& session) { session.execute("INSERT INTO t VALUES (1)"); };
    auto first = connection.run(insert);
    auto second = connection.run(insert);
    bothIssued = true;

    const auto firstError = errorOf(first);
    const auto secondError = errorOf(second);
    EXPECT_EQ(c.firstSucceeds, !firstError) << c.name << ": " << firstError.value_or("");
    EXPECT_EQ(c.secondSucceeds, !secondError) << c.name << ": " << secondError.value_or("");
    if (firstError && secondError) {
      EXPECT_EQ(*firstError, *secondError) << c.name;
    }
    EXPECT_EQ(c.locates, locates) << c.name;
    EXPECT_EQ(c.opens, connection.openCount()) << c.name;
    EXPECT_EQ(c.prepares, prepares) << c.name;
  }
}

TEST(SqlConnectionOpening, StreamWatchedBeforeAFailedOpeningRunsOnceTheFileOpens) {
  DatabaseFile file(true);
  SqlConnection connection({[&] { return file.locate(); },
                            [](SqlSession& session) { session.execute("CREATE TABLE t(x)"); }});
  auto stream = connection.watch<std::int64_t>(
      {"t"}, [](SqlSession& s) { return s.queryOne("SELECT COUNT(*) AS n FROM t")->integer("n"); });
  std::vector<std::int64_t> values;
  int errors = 0;
  auto subscription = stream.listen([&](const std::int64_t& n) { values.push_back(n); },
                                    [&](std::exception_ptr) { ++errors; });
  ASSERT_TRUE(pumpUntil([&] { return errors == 1; }));

  pumpWait(connection.run([](SqlSession& s) { s.execute("INSERT INTO t VALUES (1)"); }));
  ASSERT_TRUE(pumpUntil([&] { return !values.empty(); }));
  EXPECT_EQ(std::vector<std::int64_t>{1}, values);
}

}  // namespace
}  // namespace vandrelle
