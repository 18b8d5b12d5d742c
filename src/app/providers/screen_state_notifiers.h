#pragma once

#include <optional>
#include <string>

#include "app/providers/net_worth_filter.h"
#include "platform/state/notifier.h"

namespace vandrelle {

// The navigation and selection state that screens share. Each starts at a
// fixed value and changes only when a caller assigns `setState`.
//
// Threads: main loop only.

// The page index of the navigation shell; 0, the home page, at first.
class CurrentIndexNotifier : public Notifier<int> {
 protected:
  int build(Ref&) override { return 0; }
};

// The selected tab of the budgeting page; the first one at first.
class BudgetingTabNotifier : public Notifier<int> {
 protected:
  int build(Ref&) override { return 0; }
};

// The account the account page shows; none at first.
class SelectedAccountNotifier : public Notifier<std::optional<std::string>> {
 protected:
  std::optional<std::string> build(Ref&) override { return std::nullopt; }
};

// The selection of the net-worth series; everything ("All") at first.
class NetWorthFilterNotifier : public Notifier<NetWorthFilter> {
 protected:
  NetWorthFilter build(Ref&) override { return NetWorthFilter::all(); }
};

}  // namespace vandrelle
