#pragma once

#include <string>

namespace vandrelle {

// Adds CSS rules for the whole screen, above the application's style sheet:
// for widgets outside a page's styled tree (menus are windows of their own)
// and for kits of many small widgets that share one parsed rule set. All
// sets share one screen-wide provider; a set added later wins over an
// earlier one where both set the same property with the same specificity.
// Callers add theirs once (`static const bool added = addScreenCss(...)`);
// returns true.
//
// Threads: main loop only, with GTK started.
bool addScreenCss(const std::string& rules);

}  // namespace vandrelle
