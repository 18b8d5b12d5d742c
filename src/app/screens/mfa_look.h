#pragma once

namespace vandrelle {

// The rules the second-factor pages share (titles, explanations, errors in
// `danger`, the success box, the factor cards' status colours), put on the
// screen once, when the first of these pages is built. Every rule reads the
// palette's @vd_ colours, so the pages follow a theme change.
//
// Threads: main loop only.
void installMfaLook();

}  // namespace vandrelle
