#pragma once

#include <optional>
#include <string>

#include "app/models/account.h"
#include "app/models/investment_holding.h"
#include "app/screens/holdings/holding_class_facts.h"
#include "platform/clock/clock.h"

namespace vandrelle::holding_sheet {

// What the sheet's fields hold when the user saves.
struct HoldingFormValues {
  std::string symbolText;
  std::string nameText;
  std::string unitsText;
  std::string valueText;  // the price, the amount's value or the debt
  std::string rateText;
  std::string classId;
  std::string currency;  // the currency menu's value
  std::string region = "global";
  bool annual = true;
  std::optional<LocalDateTime> acquisitionDate;
};

// Whom the save is for.
struct HoldingSaveTarget {
  const Account& account;
  const std::optional<InvestmentHolding>& edited;  // none when adding
  // The id of a new holding; kept by the sheet, so a failed add saved again
  // replaces what the first attempt wrote.
  std::string newId;
  // The edited holding's start before this save: its stored date, or the
  // date the sheet inferred from its oldest snapshot.
  std::optional<LocalDateTime> oldDate;
  LocalDateTime now;
};

// The engine calls a save makes.
enum class HoldingWrite {
  insert,                     // insertInvestmentHolding alone
  insertThenAppreciation,     // ... then createAppreciationSnapshots
  insertThenGapFilling,       // ... then fillSnapshotGaps of the holding
  update,                     // updateInvestmentHolding alone
  updateThenRebuild,          // ... then rebuildAppreciationSnapshots
};

struct HoldingSave {
  InvestmentHolding holding;
  HoldingWrite write;
  // The timeline's base (the value as read) and annual rate (0 without one).
  double timelineBase = 0;
  double annualRate = 0;
};

// The outcome of pressing save: nothing (a required text is empty or a
// number does not read), the missing acquisition date of an appreciating
// class, or the holding to write and how.
struct HoldingSavePlan {
  bool lacksDate = false;
  std::optional<HoldingSave> save;
};

// Builds the holding from the fields: cash stores the amount as units at
// price 1; a value-only or appreciating class one unit at the value (an
// edited one keeps its price, since its value comes from its timeline), its
// cost basis the value; other classes units and price, the cost basis the
// edited holding's (the price when adding). Market-priced holdings take the
// upper-cased symbol, the typed symbol as name when none is given, and the
// account's currency; the others no symbol and the menu's currency. An
// edited appreciating holding is rebuilt only when its cost basis or the
// calendar day of its start changed.
HoldingSavePlan planHoldingSave(const HoldingFormValues& values, const HoldingClassFacts& facts,
                                const HoldingSaveTarget& target);

}  // namespace vandrelle::holding_sheet
