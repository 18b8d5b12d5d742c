#pragma once

#include <sigc++/connection.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/async/liveness.h"
#include "platform/clock/clock.h"

namespace vandrelle {

// The sheet's price look-up for a typed ticker. Each change of the symbol
// text restarts a 350 ms timer; when it fires, the price of the trimmed
// symbol is asked of the asset price service: the historical price at the
// acquisition date when one is set (the current price when that finds
// none), else the current price. Each look-up takes a number from a
// counter; only the answer whose number still equals the counter may fill
// the price, so a late answer to an earlier request is dropped. Clearing
// the symbol cancels the timer and moves the counter on (a look-up under
// way then fills nothing); so does `stop`, which the sheet calls when it
// closes.
//
// Threads: main loop only; answers return through Task::then.
class SymbolPriceLookup {
 public:
  static constexpr std::chrono::milliseconds kDelay{350};

  // What a look-up asks for besides the symbol, read when it starts.
  struct Subject {
    std::string classId;
    std::optional<LocalDateTime> date;
  };

  struct Callbacks {
    std::function<Subject()> subject;
    std::function<void(bool)> onLookingUp;  // when looking up starts or ends, not per keystroke
    std::function<void(double)> onPrice;
  };

  explicit SymbolPriceLookup(Callbacks callbacks);
  ~SymbolPriceLookup();
  SymbolPriceLookup(const SymbolPriceLookup&) = delete;
  SymbolPriceLookup& operator=(const SymbolPriceLookup&) = delete;

  void symbolChanged(const std::string& text);
  // Looks the trimmed symbol up at once (a date was picked), no timer.
  void lookUpNow(const std::string& text);
  void stop();

  bool lookingUp() const { return lookingUp_; }
  // How many look-ups have answered so far, dropped answers included.
  unsigned answersReceived() const { return answers_; }

 private:
  void start(std::string symbol);
  void answered(unsigned request, std::optional<double> price);
  void setLookingUp(bool lookingUp);

  Callbacks callbacks_;
  sigc::connection timer_;
  unsigned counter_ = 0;
  unsigned answers_ = 0;
  bool lookingUp_ = false;
  bool stopped_ = false;
  Liveness liveness_;
};

}  // namespace vandrelle
