#pragma once

#include "platform/async/task.h"
#include "platform/ui/modal_host.h"

namespace vandrelle {

// The settings page's about dialog: a savings icon in a tinted square and
// "Vandrelle", the version "Version 0.1" in bold (the name the product is
// shown under, apart from the update check's running version), the
// description in two paragraphs, and "Close". Escape or a click outside
// closes it too. Completes when it has closed.
//
// Children named "about_dialog", "about_title", "about_version",
// "about_description", "about_close".
// Threads: main loop only.
Task<void> showAboutDialog(ModalHost& host);

namespace about_texts {
inline constexpr char kTitle[] = "Vandrelle";
inline constexpr char kVersion[] = "Version 0.1";
inline constexpr char kDescription[] =
    "A simple, privacy-focused finance tracker.\n\n"
    "Manage your budget, track your net worth, and achieve your savings goals.";
}  // namespace about_texts

}  // namespace vandrelle
