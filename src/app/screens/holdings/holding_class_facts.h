#pragma once

#include <string>
#include <vector>

#include "app/models/asset_class.h"

namespace vandrelle::holding_sheet {

// What the chosen class means for the sheet's layout and its save, from the
// class id and the class found for it among the visible classes (the first
// visible class when the id is not among them).
struct HoldingClassFacts {
  bool cash = false;          // the id is "cash"
  bool appreciating = false;  // the found class uses an appreciation rate
  bool marketPriced = false;  // neither a liability nor appreciating, not cash
  bool valueOnly = false;     // a debt id, or appreciating in a line of credit
};

HoldingClassFacts classFacts(const std::string& classId, const std::vector<AssetClass>& visible,
                             bool liabilityAccount);

}  // namespace vandrelle::holding_sheet
