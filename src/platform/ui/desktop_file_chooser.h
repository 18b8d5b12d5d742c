#pragma once

#include <gtkmm/window.h>

#include <optional>
#include <stdexcept>
#include <string>

#include "platform/async/task.h"

namespace vandrelle {

// The failure signal of the desktop's file chooser: it cannot be reached, so
// the caller may offer another way to choose a file.
class FileChooserUnavailable : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The desktop's own file chooser for one file to save or to open, over
// Gtk::FileChooserNative: the desktop portal's chooser where GTK uses the
// portal, GTK's file chooser dialog otherwise. The dialog is not modal.
//
// Where GTK uses the portal, the portal is asked first (its FileChooser
// version, 5 s at most); when it does not answer, the task fails with
// FileChooserUnavailable and no dialog opens. A portal that answers and then
// refuses the request ends as a cancel, with GTK's warning in the log.
//
// Both dialogs open in the folder of the file chosen last in this run, or in
// the home folder before the first choice.
//
// The tasks give the chosen file's local path, or nullopt when the user
// cancelled; a chosen file that has no local path (a remote location) fails
// with std::runtime_error.
//
// Threads: main loop only. `parent` (may be null) places the dialog; it must
// outlive the dialog or be null.
class DesktopFileChooser {
 public:
  // A place to save, the dialog titled `title`, the name field holding
  // `suggestedName`.
  static Task<std::optional<std::string>> save(Gtk::Window* parent, const std::string& title,
                                               const std::string& suggestedName);
  // One existing file of any type (no filter).
  static Task<std::optional<std::string>> open(Gtk::Window* parent, const std::string& title);

  // Back to the home folder, as at the start of a run.
  static void forgetLastFolderForTesting();
};

}  // namespace vandrelle
