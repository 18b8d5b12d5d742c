// Categorising an import: 100,000 descriptions through one session holding
// 10,000 learned rules, the session's set-up (reading and parsing the rules,
// building the matchers) included; and, for contrast, the plain call, which
// reads the preferences and tests every rule for each row. A timed program;
// ctest runs it once, small, as a check.
//
//   build/bench/categorization_bench

#include <glibmm/init.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "bench/bench_size.h"
#include "app/services/app_storage.h"
#include "bench/merchant_names.h"
#include "app/services/data_exchange/categorization_service.h"
#include "app/services/data_exchange/categorization_session.h"
#include "platform/async/main_loop.h"
#include "tests/support/temp_data_home.h"

namespace {

using namespace vandrelle;
using bench::merchantNames;
using bench::randomWord;
using Stopwatch = std::chrono::steady_clock;

const int kRules = bench::sizeFor(10'000, 200);
const int kDescriptions = bench::sizeFor(100'000, 2000);
const int kSessionRuns = bench::sizeFor(10, 1);
constexpr int kPlainCalls = 200;

// Each rule's category is drawn uniformly from these ten with `random() % 10`.
const char* const kCategories[] = {"Groceries", "Shopping", "Restaurants and Bars", "Transportation", "Health",
                                   "Travel",    "Others",   "Subscriptions",        "Entertainment",  "Gifts"};
const char* const kCities[] = {"MILANO", "ROMA", "TORINO", "NAPOLI", "BOLOGNA", "FIRENZE"};

// Builds one flat JSON object that maps each merchant to a category. A comma goes before every
// entry but the first, which is spotted because the text is still just "{" (size 1). Two merchants
// A and B give {"A":"Groceries","B":"Travel"}.
std::string rulesDocument(const std::vector<std::string>& merchants, std::mt19937& random) {
  std::string json = "{";
  for (const std::string& merchant : merchants) {
    if (json.size() > 1) json += ',';
    json += '"' + merchant + "\":\"" + kCategories[random() % std::size(kCategories)] + '"';
  }
  return json + '}';
}

// Bank statement lines: half name a learned merchant, a few a built-in one.
std::vector<std::string> descriptions(const std::vector<std::string>& merchants, std::mt19937& random) {
  static const char* const builtIn[] = {"ESSELUNGA", "UBER EATS", "NETFLIX.COM", "TRENITALIA", "AMAZON EU"};
  std::vector<std::string> lines;
  for (int i = 0; i < kDescriptions; ++i) {
    // Of all lines, 1/2 take a learned merchant. Of the rest, `random() % 4` picks two random
    // words three times in four (3/8 overall) and a built-in name otherwise (1/8 overall).
    std::string merchant = random() % 2 ? merchants[random() % merchants.size()]
                           : random() % 4 ? randomWord(random) + " " + randomWord(random)
                                          : builtIn[random() % std::size(builtIn)];
    // Uppercases ASCII letters only, so other bytes pass through unchanged, while the rule keys
    // keep the merchants' generated case.
    std::transform(merchant.begin(), merchant.end(), merchant.begin(), [](char c) {
      return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    });
    // Gives a line such as "POS 4821 ESSELUNGA ROMA 12/03": the merchant sits between a number and
    // a city.
    lines.push_back("POS " + std::to_string(random() % 100000) + " " + merchant + " " +
                    kCities[random() % std::size(kCities)] + " 12/03");
  }
  return lines;
}

// Sums user and system time for the whole process, so work on other threads counts too. tv_sec 1
// with tv_usec 500 gives 1000.5 ms.
double processCpuMilliseconds() {
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  const auto ms = [](const timeval& t) { return t.tv_sec * 1000.0 + t.tv_usec / 1000.0; };
  return ms(usage.ru_utime) + ms(usage.ru_stime);
}

double milliseconds(Stopwatch::duration elapsed) { return std::chrono::duration<double, std::milli>(elapsed).count(); }

// Takes the samples by value so sorting leaves the caller's vector alone. With an even count the
// median is the upper middle; with one sample it is that sample.
void report(const char* label, std::vector<double> samples) {
  std::sort(samples.begin(), samples.end());
  std::printf("%-58s median %8.2f ms  (min %.2f, max %.2f, n=%zu)\n", label, samples[samples.size() / 2],
              samples.front(), samples.back(), samples.size());
}

}  // namespace

int main() {
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  testkit::TempDataHome home;
  Glib::init();
  MainLoop::install();
  AppStorage::init().wait();

  // The fixed seed and the single generator, drawn in this order (merchants, rules, lines), make
  // every run see the same data.
  std::mt19937 random(42);
  const std::vector<std::string> merchants = merchantNames(random, kRules);
  // Waiting ensures the rules are stored before any session is built and reads them.
  AppStorage::setString("user_categorization_rules", rulesDocument(merchants, random)).wait();
  const std::vector<std::string> lines = descriptions(merchants, random);

  std::vector<double> setUps, totals, totalsCpu;
  std::size_t uncategorized = 0;
  for (int run = 0; run < kSessionRuns; ++run) {
    const double cpuStart = processCpuMilliseconds();
    const auto start = Stopwatch::now();
    // Built between the two clock readings, so the set-up time is counted in both `setUps` and
    // `totals`.
    const CategorizationSession session;
    const auto built = Stopwatch::now();
    // Reset each run, so the count printed afterwards is the last run's.
    uncategorized = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
      if (session.categorize(lines[i], false) == "Uncategorized") ++uncategorized;
    }
    const auto end = Stopwatch::now();
    setUps.push_back(milliseconds(built - start));
    totals.push_back(milliseconds(end - start));
    totalsCpu.push_back(processCpuMilliseconds() - cpuStart);
  }
  report("session set-up, 10,000 rules", setUps);
  report("session set-up and 100,000 descriptions", totals);
  report("  process CPU time", totalsCpu);
  std::printf("  %zu of %d descriptions uncategorized\n", uncategorized, kDescriptions);

  std::vector<double> plain;
  // Times each call on its own, over the first 200 lines only; the result is discarded.
  for (int i = 0; i < kPlainCalls; ++i) {
    const auto start = Stopwatch::now();
    CategorizationService::categorize(lines[i], false);
    plain.push_back(milliseconds(Stopwatch::now() - start));
  }
  report("plain categorize, one description", plain);

  // Tears down storage and the main loop in the reverse order of their set-up, before `home` goes
  // out of scope.
  AppStorage::resetForTesting();
  MainLoop::uninstall();
  return 0;
}
