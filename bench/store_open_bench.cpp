// Opening the store: creating a new file, and opening one already at the
// current schema version. Each iteration is a new connection whose first
// statement opens the file, as at start-up.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <stdexcept>
#include <string>

#include "app/database/app_database.h"
#include "platform/files/application_support.h"
#include "tests/support/temp_data_home.h"

namespace vandrelle {
namespace {

using testkit::TempDataHome;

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
  TempDataHome home;
  for (auto _ : state) {
    state.PauseTiming();
    storeFileRemoved();
    state.ResumeTiming();
    openStore();
  }
}
BENCHMARK(BM_CreateNewStore)->Unit(benchmark::kMillisecond);

void BM_OpenExistingStore(benchmark::State& state) {
  TempDataHome home;
  openStore();
  for (auto _ : state) openStore();
}
BENCHMARK(BM_OpenExistingStore)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vandrelle

BENCHMARK_MAIN();
