#pragma once

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/entry.h>
#include <gtkmm/label.h>
#include <gtkmm/liststore.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/separator.h>
#include <gtkmm/stack.h>
#include <gtkmm/treeview.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/widgets/material_icon.h"
#include "platform/async/liveness.h"
#include "platform/async/task.h"
#include "platform/files/folder_listing.h"
#include "platform/state/scoped_connection.h"
#include "platform/ui/modal_host.h"

namespace vandrelle {

// What a fallback file browser is shown for; fixed while it is shown.
struct FallbackFilePickerOptions {
  std::vector<std::string> allowedExtensions;  // lower case, without the dot
  bool isSaveMode = false;                     // a name field and "Save" when true
  std::optional<std::string> suggestedFileName;
};

// The in-app file browser shown when the desktop's file chooser cannot be
// reached: one folder at a time, its folders and the files of the allowed
// extensions, and a path or nothing as its answer.
//
// It starts in HOME, else USERPROFILE, else "/". A row with the up button and
// the folder's path, the list, and in save mode the "File Name" field; then
// "Cancel" and, in save mode, "Save" (the folder's path, "/" and the field's
// text, as typed; nothing while the field is empty; Enter in the field does
// the same). Clicking (or Enter on) a folder opens it; a file answers its
// path in open mode and fills the field in save mode. A folder that cannot be
// listed shows an empty list with a line saying so; up still works, and does
// nothing at "/". Folders are listed on the background executor; a listing
// that arrives for a folder no longer shown is dropped.
//
// Threads: main loop only. Widgets named: "file_picker", "file_picker_title",
// "file_picker_up", "file_picker_path", "file_picker_list",
// "file_picker_message", "file_picker_name", "file_picker_cancel",
// "file_picker_save".
class FallbackFilePicker : public Gtk::Box {
 public:
  FallbackFilePicker(FallbackFilePickerOptions options, ModalAnswer<std::string> answer);
  ~FallbackFilePicker() override;

  // Shows the browser as a dialog of `host`; the answer is the chosen path,
  // or nullopt when it was cancelled or dismissed.
  static Task<std::optional<std::string>> show(ModalHost& host, FallbackFilePickerOptions options);

  const std::string& currentFolder() const { return currentFolder_; }
  // The entries shown now, in order (empty while a listing runs).
  const std::vector<FolderEntry>& entries() const { return entries_; }
  // False while the current folder's listing has not arrived yet.
  bool isListed() const { return listed_; }

 private:
  struct Columns : Gtk::TreeModelColumnRecord {
    Columns() {
      add(icon);
      add(name);
      add(index);
    }
    Gtk::TreeModelColumn<Glib::ustring> icon;
    Gtk::TreeModelColumn<Glib::ustring> name;
    Gtk::TreeModelColumn<int> index;
  };

  // Signal handlers
  void onUpClicked();
  void onRowActivated(const Gtk::TreeModel::Path& path, Gtk::TreeViewColumn* column);
  void onSaveClicked();
  void onHostAllocated(Gtk::Allocation& allocation);
  void onThemeChanged();

  // Rebuild from state
  void goTo(std::string folder);
  void showListing(FolderListing listing);
  void showMessage(const std::string& message);

  void buildList();
  std::string emptyFolderMessage() const;

  FallbackFilePickerOptions options_;
  ModalAnswer<std::string> answer_;
  std::string currentFolder_;
  std::vector<FolderEntry> entries_;
  bool listed_ = false;
  unsigned listingGeneration_ = 0;
  ScopedConnection hostAllocation_;

  // Widgets
  Gtk::Label title_;
  Gtk::Box pathRow_{Gtk::ORIENTATION_HORIZONTAL, 8};
  Gtk::Button up_;
  MaterialIcon upIcon_;
  Gtk::Label path_;
  Gtk::Separator topDivider_;
  Gtk::Stack body_;
  Gtk::ScrolledWindow scroller_;
  Columns columns_;
  Glib::RefPtr<Gtk::ListStore> rows_;
  Gtk::TreeView list_;
  Gtk::TreeViewColumn column_;
  Gtk::CellRendererText iconCell_;
  Gtk::CellRendererText nameCell_;
  Gtk::Label message_;
  Gtk::Separator bottomDivider_;
  Gtk::Label nameLabel_;
  Gtk::Entry name_;
  Gtk::Box actions_{Gtk::ORIENTATION_HORIZONTAL, 8};
  Gtk::Button cancel_;
  Gtk::Button save_;

  Liveness liveness_;
};

}  // namespace vandrelle
