#pragma once

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/async/task.h"
#include "platform/clock/clock.h"

namespace vandrelle {

// Units of each currency that one unit of the base buys; the base itself at 1.
using ExchangeRates = std::map<std::string, double>;

// Latest exchange rates from the Frankfurter service, conversions between
// currencies, and the display symbol of a currency code.
//
// The service keeps one slot per base currency in memory: the rates of that
// base with their fetch time, for the whole process. The preferences
// ("exchange_rates_cache", "exchange_rates_ts", "exchange_rates_base") keep a
// copy of the rates downloaded last, for a restarted process; they are written
// only when those rates or their base change, so a download that brings the
// same rates writes nothing (and the stored fetch time stays that of the first
// download of them).
//
// Freshness: rates are fresh for one hour (kRatesStayFresh) from their fetch
// time. A lookup answers from memory, else from the preferences, while the
// rates are fresh, else downloads them; while requests are held
// (RequestHold), rates kept in memory or the preferences answer however old
// they are, and only a base with none waits for its download. So the slots
// are a process-wide memo of the factors between currencies: any caller (the
// ledger's writes included) may read them without a request through
// `freshRates` and `freshFactor`.
//
// Only finite rates above 0 count: an answer holding any other, one that is
// not JSON or not UTF-8 text, a status other than 200 or a transport failure
// is a failed download. It changes nothing, is logged in one line, and yields
// only the base at 1; nothing here ever fails. A refresh always downloads, but
// keeps the rates it holds (and their fetch time) until a download succeeds.
//
// Threads: the slot is guarded by a mutex, so lookups, conversions and
// `lastFetchTime` may be used from any thread; the Task forms run their
// downloads on the background executor and the blocking forms must not run
// on the main loop. The auto-refresh timer is main loop only.
class ExchangeRateService {
 public:
  ExchangeRateService() = delete;

  static constexpr std::chrono::milliseconds kAutoRefreshPeriod{600'000};
  static constexpr std::chrono::minutes kRatesStayFresh{60};

  static Task<ExchangeRates> getRates(std::string base);
  // `amount` in `from` expressed in `to`: by the rate of `from`, else by the
  // ratio of the two euro rates, a missing euro rate counting as 1.
  static Task<double> convert(std::string from, std::string to, double amount);
  // Downloads the rates of `base` even while the slot is fresh.
  static Task<ExchangeRates> refresh(std::string base);
  // Downloads again the rates of every base whose slot is no longer fresh,
  // one after another; a failed download keeps that base's rates.
  static Task<void> refreshStale();
  // As refresh, failing when the download fails (the rates held stay), for
  // a refresh the user asked for and is told the outcome of.
  static Task<ExchangeRates> refreshOrFail(std::string base);

  static ExchangeRates getRatesBlocking(const std::string& base);
  static double convertBlocking(const std::string& from, const std::string& to, double amount);
  static ExchangeRates refreshBlocking(const std::string& base);

  // (Re)starts the timer that refreshes the base loaded last ("EUR" before
  // any) once per period; the first tick comes one period after the start.
  static void startAutoRefresh(std::chrono::milliseconds period = kAutoRefreshPeriod);

  // When the rates of the base loaded last were fetched; nothing before the
  // first load, nor after a failed refreshOrFail until rates come again.
  static std::optional<LocalDateTime> lastFetchTime();

  // The rates of `base` held in memory while fresh, else nothing. Never
  // downloads, never blocks on the network; any thread.
  static std::optional<ExchangeRates> freshRates(const std::string& base);
  // The factor `convert` would use from `from` to `to`, from fresh slots only:
  // 1 for one currency; nothing when a slot it needs (that of `from`, or the
  // euro's when those rates lack `to`) is not fresh in memory. Never
  // downloads; any thread.
  static std::optional<double> freshFactor(const std::string& from, const std::string& to);

  // The display symbol of a currency code, the code itself when unknown.
  static std::string symbolFor(std::string_view code);

  // Stops the timer, waits for the refreshes it started and empties the
  // slots, as at process start. Tests only.
  static void resetForTesting();
};

}  // namespace vandrelle
