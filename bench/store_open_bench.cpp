// Opening the store: creating a new file, and opening one already at the
// current schema version. Each iteration is a new connection whose first
// statement opens the file, as at start-up.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <stdexcept>
#include <string>

#include "app/database/app_database.h"
#include "platform/files/application_support.h"

namespace vandrelle {
namespace {

// A temporary XDG data home for the whole run.
class TemporaryDataHome {
 public:
  TemporaryDataHome() {
    std::string pattern = (std::filesystem::temp_directory_path() / "vandrelle-bench-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("Cannot create a temporary folder");
    path_ = pattern;
    ::setenv("XDG_DATA_HOME", path_.c_str(), 1);
  }
  ~TemporaryDataHome() { std::filesystem::remove_all(path_); }

 private:
  std::filesystem::path path_;
};

void openStore() {
  AppDatabase database(openConnection());
  database.run([](SqlSession& session) { session.queryOne("SELECT 1"); }).wait();
}

void storeFileRemoved() {
  const auto file = applicationSupportDirectory() / kDatabaseFileName;
  std::filesystem::remove(file);
  std::filesystem::remove(file.string() + "-journal");
}

void BM_CreateNewStore(benchmark::State& state) {
  TemporaryDataHome home;
  for (auto _ : state) {
    state.PauseTiming();
    storeFileRemoved();
    state.ResumeTiming();
    openStore();
  }
}
BENCHMARK(BM_CreateNewStore)->Unit(benchmark::kMillisecond);

void BM_OpenExistingStore(benchmark::State& state) {
  TemporaryDataHome home;
  openStore();
  for (auto _ : state) openStore();
}
BENCHMARK(BM_OpenExistingStore)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vandrelle

BENCHMARK_MAIN();
