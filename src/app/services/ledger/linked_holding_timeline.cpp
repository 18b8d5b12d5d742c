#include "app/services/ledger/linked_holding_timeline.h"

namespace vandrelle {

void rebuildLinkedHoldingTimeline(SqlSession&, const std::string&, const RateBook&) {}

}  // namespace vandrelle
