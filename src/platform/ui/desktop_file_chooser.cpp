#include "platform/ui/desktop_file_chooser.h"

#include <giomm/file.h>
#include <glibmm/miscutils.h>
#include <gtkmm/filechoosernative.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "platform/files/file_chooser_portal.h"

namespace vandrelle {
namespace {

using Chosen = std::optional<std::string>;

// The folder of the last file chosen in this run; the dialogs open there, or
// in the home folder before any choice (not in the working folder, which a
// desktop launch leaves anywhere, nor at the chooser's "Recent").
std::string& lastFolder() {
  static std::string folder;
  return folder;
}

// HOME as it is now: GLib keeps the first answer it read.
std::string homeFolder() {
  const char* home = std::getenv("HOME");
  return home && *home ? home : Glib::get_home_dir();
}

std::string startingFolder() { return lastFolder().empty() ? homeFolder() : lastFolder(); }

struct ChooserRequest {
  Gtk::FileChooserAction action;
  std::string title;
  std::string suggestedName;
};

Chosen chosenPath(const Glib::RefPtr<Gtk::FileChooserNative>& dialog) {
  const auto file = dialog->get_file();
  if (!file) return std::nullopt;
  const std::string path = file->get_path();
  if (path.empty()) throw std::runtime_error("The chosen file " + file->get_uri() + " is not on this computer");
  lastFolder() = std::filesystem::path(path).parent_path().string();
  return path;
}

// Shows the native dialog; the task settles with its response. The dialog
// is kept alive until then and let go after its response signal returns.
void runDialog(Gtk::Window* parent, const ChooserRequest& request, const Task<Chosen>::Promise& promise) {
  auto dialog = Gtk::FileChooserNative::create(request.title, request.action);
  if (parent) dialog->set_transient_for(*parent);
  dialog->set_modal(false);
  dialog->set_select_multiple(false);
  dialog->set_local_only(true);
  dialog->set_current_folder(startingFolder());
  if (request.action == Gtk::FILE_CHOOSER_ACTION_SAVE) {
    dialog->set_do_overwrite_confirmation(true);
    dialog->set_current_name(request.suggestedName);
  }
  auto kept = std::make_shared<Glib::RefPtr<Gtk::FileChooserNative>>(dialog);
  dialog->signal_response().connect([kept, promise](int response) {
    if (!*kept) return;
    promise.settleWith([&]() -> Chosen {
      return response == GTK_RESPONSE_ACCEPT ? chosenPath(*kept) : std::nullopt;
    });
    MainLoop::post([kept] { kept->reset(); });
  });
  dialog->show();
}

Task<Chosen> choose(Gtk::Window* parent, ChooserRequest request) {
  Task<Chosen>::Promise promise;
  if (!file_chooser_portal::gtkUsesPortal()) {
    runDialog(parent, request, promise);
    return promise.task();
  }
  // The window may go while the portal is asked; only a live one is parent.
  auto parentAlive = std::make_shared<bool>(parent != nullptr);
  sigc::connection watch;
  if (parent) watch = parent->signal_unrealize().connect([parentAlive] { *parentAlive = false; });
  file_chooser_portal::probe().then(
      [=](std::uint32_t) mutable {
        watch.disconnect();
        runDialog(*parentAlive ? parent : nullptr, request, promise);
      },
      [=](std::exception_ptr error) mutable {
        watch.disconnect();
        try {
          std::rethrow_exception(error);
        } catch (const std::exception& unreachable) {
          promise.setException(std::make_exception_ptr(FileChooserUnavailable(unreachable.what())));
        }
      });
  return promise.task();
}

}  // namespace

Task<Chosen> DesktopFileChooser::save(Gtk::Window* parent, const std::string& title,
                                      const std::string& suggestedName) {
  return choose(parent, {Gtk::FILE_CHOOSER_ACTION_SAVE, title, suggestedName});
}

Task<Chosen> DesktopFileChooser::open(Gtk::Window* parent, const std::string& title) {
  return choose(parent, {Gtk::FILE_CHOOSER_ACTION_OPEN, title, ""});
}

void DesktopFileChooser::forgetLastFolderForTesting() { lastFolder().clear(); }

}  // namespace vandrelle
