/*
 * Debounces the ticker field into asset-price look-ups and fills the price with the latest answer
 * only. symbolChanged and lookUpNow each move counter_ on and begin a request, by timer or at
 * once. start tags the service call with the counter's value, and answered drops any answer whose
 * tag no longer matches, or any that arrives after stop. setLookingUp reports only real on/off
 * changes.
 */
#include "app/screens/holdings/symbol_price_lookup.h"

#include <glibmm/main.h>

#include "app/services/market/asset_price_service.h"
#include "platform/text/ascii.h"

namespace vandrelle {
namespace {

// The historical price, else the current one; never fails.
Task<std::optional<double>> priceOf(const std::string& symbol, const SymbolPriceLookup::Subject& subject) {
  // With no acquisition date, the current price is the whole answer.
  if (!subject.date) return AssetPriceService::getPrice(symbol, subject.classId);
  Task<std::optional<double>>::Promise found;
  AssetPriceService::getHistoricalPrice(symbol, subject.classId, *subject.date)
      .whenSettled([found, symbol, classId = subject.classId](const std::optional<std::optional<double>>& price,
                                                               std::exception_ptr) {
        // A failed historical call or an empty answer both fall through to the current price.
        if (price && *price) return found.setValue(*price);
        AssetPriceService::getPrice(symbol, classId)
            .whenSettled([found](const std::optional<std::optional<double>>& current, std::exception_ptr) {
              // A failed current-price call leaves the outer optional empty, so value_or yields no
              // price rather than failing.
              found.setValue(current.value_or(std::nullopt));
            });
      });
  return found.task();
}

}  // namespace

SymbolPriceLookup::SymbolPriceLookup(Callbacks callbacks) : callbacks_(std::move(callbacks)) {}

SymbolPriceLookup::~SymbolPriceLookup() { stop(); }

void SymbolPriceLookup::symbolChanged(const std::string& text) {
  // Any pending timer is dropped first, so only the last keystroke's timer can fire.
  timer_.disconnect();
  const std::string symbol(trimAsciiSpace(text));
  if (symbol.empty()) {
    ++counter_;  // a look-up already under way must not fill the price
    setLookingUp(false);
    return;
  }
  // The request number is captured now; a later keystroke or clear moves counter_ on and makes
  // this timer's firing do nothing.
  const unsigned request = ++counter_;
  setLookingUp(true);
  timer_ = Glib::signal_timeout().connect(
      [this, request, symbol] {
        if (request == counter_) start(symbol);
        // Returning false makes the timeout fire once.
        return false;
      },
      static_cast<unsigned>(kDelay.count()));
}

void SymbolPriceLookup::lookUpNow(const std::string& text) {
  const std::string symbol(trimAsciiSpace(text));
  // A blank symbol does nothing here, leaving any pending timer and counter as they are.
  if (symbol.empty()) return;
  timer_.disconnect();
  // Moving the counter on voids any answer already in flight.
  ++counter_;
  setLookingUp(true);
  start(symbol);
}

void SymbolPriceLookup::stop() {
  timer_.disconnect();
  ++counter_;
  stopped_ = true;
}

void SymbolPriceLookup::start(std::string symbol) {
  // Reads the counter without moving it; the caller has already moved it for this request.
  const unsigned request = counter_;
  priceOf(symbol, callbacks_.subject())
      .then(liveness_.guard([this, request](const std::optional<double>& price) { answered(request, price); }),
            liveness_.guard([this, request](std::exception_ptr) { answered(request, std::nullopt); }));
}

void SymbolPriceLookup::answered(unsigned request, std::optional<double> price) {
  // Counted before the drop check, so dropped answers count too.
  ++answers_;
  if (stopped_ || request != counter_) return;
  // With no price the field is left as it was, but looking up still ends.
  if (price) callbacks_.onPrice(*price);
  setLookingUp(false);
}

void SymbolPriceLookup::setLookingUp(bool lookingUp) {
  // Typing on while the timer runs shows nothing new, so a keystroke's frame
  // only redraws its text.
  if (stopped_ || lookingUp == lookingUp_) return;
  // Stored before the callback, so lookingUp() already reads the new state inside onLookingUp.
  lookingUp_ = lookingUp;
  if (callbacks_.onLookingUp) callbacks_.onLookingUp(lookingUp);
}

}  // namespace vandrelle
