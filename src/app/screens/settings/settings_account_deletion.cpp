/*
 * Runs the two-step account-deletion confirmation and then the deletion, with one promise carrying
 * completion back to the caller. runAccountDeletionFlow chains two confirmation dialogs; after
 * each answer it checks both the answer and whether the section is still shown, and settles the
 * promise early if either check fails. deleteWithSpinner opens a spinner and runs
 * AccountDeletion::run, passing a callback that rebuilds the preference lists. On either outcome
 * it closes the spinner, reports in a snack bar only while the section is shown, and settles the
 * promise.
 */
#include "app/screens/settings/settings_account_deletion.h"

#include "app/providers/providers.h"
#include <iostream>

#include "app/services/cloud/account_deletion.h"
#include "app/services/cloud/cloud_failure_text.h"
#include "app/utils/confirmation_dialog.h"
#include "platform/async/error_message.h"

namespace vandrelle {
namespace {

namespace texts = account_deletion_texts;

// The spinner's route id and the section are captured by value for both continuations; the host
// and snack-bar host are captured by reference, which the context outliving the flow allows.
void deleteWithSpinner(const ScreenContext& context, const PageContext& section, const Task<void>::Promise& done) {
  ModalHost& host = context.modalHost();
  const ModalHost::RouteId spinner = host.showSpinner();
  // The danger style goes on whatever topContent returns right after showSpinner; when nothing is
  // shown, the styling is skipped.
  if (Gtk::Widget* shown = host.topContent()) shown->get_style_context()->add_class("danger-spinner");
  SnackBarHost& snackBars = context.snackBarHost();
  AccountDeletion::run([&container = context.container()] { rebuildPreferenceLists(container); })
      .then(
          [&host, &snackBars, spinner, section, done] {
            host.close(spinner);
            if (section.isShown()) snackBars.show(SnackBar{.message = texts::kDeleted});
            done.setValue();
          },
          [&host, &snackBars, spinner, section, done](std::exception_ptr error) {
            host.close(spinner);
            // The full error goes to stderr; the snack bar gets only the prefix and
            // cloudFailureSentence's text.
            std::cerr << "AccountDeletion: " << errorMessage(error) << '\n';
            if (section.isShown())
              snackBars.show(SnackBar{.message = texts::kFailedPrefix + cloudFailureSentence(error),
                                      .tone = SnackBarTone::failed});
            // The promise is settled on failure as well, so the flow's task completes whatever the
            // deletion's outcome.
            done.setValue();
          });
}

}  // namespace

Task<void> runAccountDeletionFlow(const ScreenContext& context, PageContext section) {
  Task<void>::Promise done;
  ModalHost& host = context.modalHost();
  const ConfirmationLook first{.confirmLabel = "Delete", .warning = true};
  showConfirmationDialog(host, texts::kFirstMessage, texts::kFirstTitle, first)
      .then([&context, &host, section, done](bool confirmed) {
        // Settling here ends the flow without showing the second dialog when the first is declined
        // or the section has left the screen meanwhile.
        if (!confirmed || !section.isShown()) return done.setValue();
        const ConfirmationLook second{.confirmLabel = texts::kSecondConfirm, .warning = true};
        showConfirmationDialog(host, texts::kSecondMessage, texts::kSecondTitle, second)
            .then([&context, section, done](bool confirmedAgain) {
              if (!confirmedAgain || !section.isShown()) return done.setValue();
              deleteWithSpinner(context, section, done);
            });
      });
  // Returned before any dialog is answered; it completes only through one of the `done.setValue()`
  // calls.
  return done.task();
}

}  // namespace vandrelle
