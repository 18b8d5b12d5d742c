#pragma once

#include <string>

namespace vandrelle {

// Adds style rules for the whole screen, above the application's style
// sheet: the looks many widgets of one kind share, parsed once (a provider
// per widget costs a parse per widget). Call it once per rule set.
//
// Threads: main loop only, after GTK started.
void addScreenCss(const std::string& rules);

}  // namespace vandrelle
