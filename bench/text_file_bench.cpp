// Reading and checking a 10 MB text file (mostly ASCII with accented letters,
// as a bank export is), and listing a folder of 10,000 entries for the file
// browser, as the background executor runs them. Bars: under 20 ms and under
// 100 ms.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/files/folder_listing.h"
#include "platform/files/text_file.h"

namespace vandrelle {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t kFileBytes = 10'000'000;
constexpr int kFolderEntries = 10'000;

// A folder of its own under the system's temporary folder, removed at exit.
const fs::path& workFolder() {
  static const struct Folder {
    fs::path path;
    Folder() {
      std::string pattern = (fs::temp_directory_path() / "vandrelle-bench-XXXXXX").string();
      path = ::mkdtemp(pattern.data());
    }
    ~Folder() { fs::remove_all(path); }
  } folder;
  return folder.path;
}

const fs::path& tenMegabyteFile() {
  static const fs::path path = [] {
    const fs::path file = workFolder() / "export.csv";
    const std::string line = "2024-03-07T09:05:00.000,Caff\xC3\xA8 del Corso,M\xC3\xBCnchen,-3.5,EUR,Checking\n";
    std::string text;
    while (text.size() + line.size() <= kFileBytes) text += line;
    std::ofstream(file, std::ios::binary) << text;
    return file;
  }();
  return path;
}

const fs::path& crowdedFolder() {
  static const fs::path path = [] {
    const fs::path folder = workFolder() / "crowded";
    fs::create_directory(folder);
    for (int i = 0; i < kFolderEntries; ++i) {
      const std::string name = "statement_" + std::to_string(i);
      if (i % 10 == 0) {
        fs::create_directory(folder / name);
      } else {
        std::ofstream(folder / (name + (i % 3 == 0 ? ".csv" : ".txt")));
      }
    }
    return folder;
  }();
  return path;
}

void BM_ReadAndCheckTenMegabytes(benchmark::State& state) {
  const auto& path = tenMegabyteFile();
  for (auto _ : state) benchmark::DoNotOptimize(readTextFileBlocking(path));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(fs::file_size(path)));
}
BENCHMARK(BM_ReadAndCheckTenMegabytes)->Unit(benchmark::kMillisecond);

void BM_ListTenThousandEntries(benchmark::State& state) {
  const std::string folder = crowdedFolder().string();
  for (auto _ : state) benchmark::DoNotOptimize(listFolder(folder, {"csv"}));
  state.counters["listed"] = static_cast<double>(listFolder(folder, {"csv"}).entries.size());
}
BENCHMARK(BM_ListTenThousandEntries)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vandrelle

BENCHMARK_MAIN();
