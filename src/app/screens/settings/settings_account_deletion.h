#pragma once

#include "app/screen_context.h"
#include "platform/async/task.h"
#include "platform/ui/page_context.h"

namespace vandrelle {

// The settings page's "Delete Account" flow: two warnings ("Delete Account",
// then "Final Warning" with "Permanently Delete"); anything but the
// confirming button, or the section leaving the screen, ends it with nothing
// done. Then, without waiting: a spinner in `danger` that only code closes,
// AccountDeletion::run, and the spinner closes whatever happens (also when
// the section is gone). While the section is shown the outcome follows as a
// plain snack bar: "Account deleted successfully.", or on `danger`
// "Failed to delete account: " and the error.
//
// The task completes when the flow is over (the confirmations answered and,
// if confirmed, the deletion settled). Threads: main loop only; the context
// outlives the flow, the section may go at any time.
Task<void> runAccountDeletionFlow(const ScreenContext& context, PageContext section);

namespace account_deletion_texts {
inline constexpr char kFirstTitle[] = "Delete Account";
inline constexpr char kFirstMessage[] =
    "Are you absolutely sure you want to delete your account? This will permanently delete your data, connected "
    "bank accounts, and cannot be undone.";
inline constexpr char kSecondTitle[] = "Final Warning";
inline constexpr char kSecondMessage[] = "This action is irreversible. All your data will be wiped immediately.";
inline constexpr char kSecondConfirm[] = "Permanently Delete";
inline constexpr char kDeleted[] = "Account deleted successfully.";
inline constexpr char kFailedPrefix[] = "Failed to delete account: ";
}  // namespace account_deletion_texts

}  // namespace vandrelle
