/*
 * Implements the in-app file browser. The constructor lays out the card and opens the start
 * folder; `show` presents it as a dialog on a ModalHost, keeps its size in step with the host's
 * allocation and sets the first focus. Every move goes through `goTo`, which empties the list,
 * bumps `listingGeneration_` and lists the folder on the background executor. `showListing` fills
 * the store only for the latest generation and switches the body's stack to a message for an
 * unreadable or empty folder. Each row carries its index into `entries_`, which `onRowActivated`
 * uses to open a folder, fill the name or answer a path.
 */
#include "app/widgets/fallback_file_picker.h"

#include <atkmm/object.h>
#include <glibmm/miscutils.h>

#include <algorithm>

#include "app/widgets/theme_host.h"
#include "platform/async/executor.h"

namespace vandrelle {
namespace {

// Code points of the icon font: the up button's arrow and the folder and file glyphs of the list's
// icon cells.
constexpr std::uint32_t kArrowUpward = 0xE5D8;
constexpr std::uint32_t kFolderIcon = 0xE2C7;
constexpr std::uint32_t kFileIcon = 0xE24D;

// The body's size, shrunk to leave a margin in a smaller window.
constexpr int kBodyWidth = 450;
constexpr int kBodyHeight = 600;
// Space kept clear between the card and each edge of the host.
constexpr int kWindowMargin = 24;
// Floor for the list's height, kept even when the host is too short to fit the rest of the card.
constexpr int kSmallestListHeight = 120;

// HOME, else USERPROFILE, else "/"; a trailing "/" dropped, so that up leads
// to the parent at once.
std::string startFolder() {
  // With neither variable set, or both empty, the browser starts at the root.
  std::string folder = "/";
  for (const char* name : {"HOME", "USERPROFILE"}) {
    const std::string value = Glib::getenv(name);
    if (!value.empty()) {
      folder = value;
      break;
    }
  }
  while (folder.size() > 1 && folder.ends_with('/')) folder.pop_back();
  return folder;
}

void nameForAssistiveTechnology(Gtk::Widget& widget, const std::string& name) {
  widget.get_accessible()->set_name(name);
}

// Joins the extensions for the empty-folder line: {"png", "jpg", "gif"} gives ".png, .jpg or
// .gif", a single one gives ".png", none gives "".
std::string extensionList(const std::vector<std::string>& extensions) {
  std::string list;
  for (std::size_t i = 0; i < extensions.size(); ++i) {
    // Only the last separator is " or ": for two entries i is 1 and 1 + 1 equals the size.
    if (i > 0) list += i + 1 == extensions.size() ? " or " : ", ";
    list += "." + extensions[i];
  }
  return list;
}

}  // namespace

FallbackFilePicker::FallbackFilePicker(FallbackFilePickerOptions options, ModalAnswer<std::string> answer)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 12),
      options_(std::move(options)),
      answer_(std::move(answer)),
      upIcon_(kArrowUpward, 22),
      rows_(Gtk::ListStore::create(columns_)) {
  set_name("file_picker");
  get_style_context()->add_class("dialog-card");
  get_style_context()->add_class("file-picker");

  title_.set_name("file_picker_title");
  title_.set_text(options_.isSaveMode ? "Save File" : "Select File");
  title_.get_style_context()->add_class("dialog-title");
  title_.set_xalign(0);
  pack_start(title_, Gtk::PACK_SHRINK);

  up_.set_name("file_picker_up");
  up_.get_style_context()->add_class("icon-button");
  up_.add(upIcon_);
  up_.set_tooltip_text("Go up one folder");
  nameForAssistiveTechnology(up_, "Go up one folder");
  up_.signal_clicked().connect(sigc::mem_fun(*this, &FallbackFilePicker::onUpClicked));
  path_.set_name("file_picker_path");
  path_.get_style_context()->add_class("file-picker-path");
  path_.set_xalign(0);
  path_.set_single_line_mode(true);
  path_.set_ellipsize(Pango::ELLIPSIZE_START);  // the end of a path says where one is
  pathRow_.pack_start(up_, Gtk::PACK_SHRINK);
  pathRow_.pack_start(path_, Gtk::PACK_EXPAND_WIDGET);
  pack_start(pathRow_, Gtk::PACK_SHRINK);
  pack_start(topDivider_, Gtk::PACK_SHRINK);

  buildList();
  pack_start(body_, Gtk::PACK_EXPAND_WIDGET);

  // The field, its label and the lower divider are packed only in save mode, so in open mode
  // `name_` has no parent and `show` never focuses it.
  if (options_.isSaveMode) {
    pack_start(bottomDivider_, Gtk::PACK_SHRINK);
    nameLabel_.set_text("File Name");
    nameLabel_.get_style_context()->add_class("field-label");
    nameLabel_.set_xalign(0);
    nameLabel_.set_mnemonic_widget(name_);
    name_.set_name("file_picker_name");
    name_.set_text(options_.suggestedFileName.value_or(""));
    // Enter in the field goes through its activate signal to onSaveClicked, not through the
    // window's default widget.
    name_.set_activates_default(false);
    nameForAssistiveTechnology(name_, "File Name");
    name_.signal_activate().connect(sigc::mem_fun(*this, &FallbackFilePicker::onSaveClicked));
    pack_start(nameLabel_, Gtk::PACK_SHRINK);
    pack_start(name_, Gtk::PACK_SHRINK);
  }

  actions_.set_halign(Gtk::ALIGN_END);
  cancel_.set_label("Cancel");
  cancel_.set_name("file_picker_cancel");
  cancel_.get_style_context()->add_class("dialog-cancel");
  cancel_.signal_clicked().connect([this] { answer_.dismiss(); });
  actions_.pack_start(cancel_, Gtk::PACK_SHRINK);
  if (options_.isSaveMode) {
    save_.set_label("Save");
    save_.set_name("file_picker_save");
    save_.get_style_context()->add_class("dialog-confirm");
    save_.signal_clicked().connect(sigc::mem_fun(*this, &FallbackFilePicker::onSaveClicked));
    actions_.pack_start(save_, Gtk::PACK_SHRINK);
  }
  pack_start(actions_, Gtk::PACK_SHRINK);

  // Starting sizes; onHostAllocated shrinks both to fit a smaller host.
  set_size_request(kBodyWidth, -1);
  body_.set_size_request(-1, kBodyHeight);
  // A slot of this trackable widget: it goes with the widget.
  ThemeHost::instance().signalChanged().connect(sigc::mem_fun(*this, &FallbackFilePicker::onThemeChanged));
  onThemeChanged();
  show_all_children();
  // Listing starts last, once every widget it updates is built and shown.
  goTo(startFolder());
}

FallbackFilePicker::~FallbackFilePicker() = default;

Task<std::optional<std::string>> FallbackFilePicker::show(ModalHost& host, FallbackFilePickerOptions options) {
  // Read before `options` is moved into the picker by the factory below.
  const bool isSaveMode = options.isSaveMode;
  FallbackFilePicker* shown = nullptr;
  auto answer = host.present<std::string>(ModalKind::dialog, [&](ModalAnswer<std::string> answer) {
    shown = new FallbackFilePicker(std::move(options), std::move(answer));
    return shown;
  });
  // The factory has stored the new picker in `shown` by this point, which this line relies on. The
  // connection is kept in the picker's ScopedConnection, so it goes with the picker.
  shown->hostAllocation_ = host.signal_size_allocate().connect(sigc::mem_fun(*shown, &FallbackFilePicker::onHostAllocated));
  Gtk::Allocation allocation = host.get_allocation();
  // Fits the card to the host's current size at once instead of waiting for its next allocation.
  shown->onHostAllocated(allocation);
  // Typing goes to the name in save mode, to the list in open mode.
  if (isSaveMode) {
    shown->name_.grab_focus();
    // Typing replaces the name and keeps its extension.
    const Glib::ustring name = shown->name_.get_text();
    const auto dot = name.rfind('.');
    // "report.txt" selects "report" and "a.tar.gz" selects "a.tar"; a name with no dot, or with
    // its only dot first as in ".bashrc", is left unselected.
    if (dot != Glib::ustring::npos && dot > 0) shown->name_.select_region(0, static_cast<int>(dot));
  } else {
    shown->list_.grab_focus();
  }
  return answer;
}

void FallbackFilePicker::buildList() {
  list_.set_name("file_picker_list");
  list_.get_style_context()->add_class("file-list");
  list_.set_headers_visible(false);
  list_.set_activate_on_single_click(true);
  list_.set_enable_search(true);
  // Typing in the list jumps to the first row whose name matches.
  list_.set_search_column(columns_.name);
  list_.set_model(rows_);
  nameForAssistiveTechnology(list_, "Folders and files");
  column_.pack_start(iconCell_, false);
  column_.pack_start(nameCell_, true);
  column_.add_attribute(iconCell_.property_text(), columns_.icon);
  column_.add_attribute(nameCell_.property_text(), columns_.name);
  // The icon cell shows glyph text, so it needs the icon font to draw it as an icon.
  iconCell_.property_font() = "Material Icons 16";
  iconCell_.property_xpad() = 6;
  iconCell_.property_ypad() = 6;
  nameCell_.property_ellipsize() = Pango::ELLIPSIZE_MIDDLE;
  nameCell_.property_ypad() = 6;
  list_.append_column(column_);
  list_.signal_row_activated().connect(sigc::mem_fun(*this, &FallbackFilePicker::onRowActivated));
  scroller_.set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  scroller_.add(list_);

  message_.set_name("file_picker_message");
  message_.get_style_context()->add_class("file-picker-message");
  message_.set_line_wrap(true);
  message_.set_justify(Gtk::JUSTIFY_CENTER);
  message_.set_valign(Gtk::ALIGN_CENTER);

  // The stack's two pages: goTo shows the list, showMessage replaces it with the message.
  body_.add(scroller_, "list");
  body_.add(message_, "message");
}

void FallbackFilePicker::onUpClicked() {
  const std::string parent = parentFolder(currentFolder_);
  // Stops at the root, and wherever parentFolder gives back the same folder.
  if (currentFolder_ == "/" || parent == currentFolder_) return;
  goTo(parent);
}

void FallbackFilePicker::onRowActivated(const Gtk::TreeModel::Path& path, Gtk::TreeViewColumn*) {
  const auto row = rows_->get_iter(path);
  if (!row) return;
  const auto index = static_cast<std::size_t>((*row)[columns_.index]);
  if (index >= entries_.size()) return;
  // Copied, not referenced: goTo clears `entries_`, which would leave a reference dangling.
  const FolderEntry entry = entries_[index];
  if (entry.isFolder) {
    goTo(entry.path);
  } else if (options_.isSaveMode) {
    name_.set_text(entry.name);
    name_.grab_focus();
  } else {
    answer_.give(entry.path);
  }
}

void FallbackFilePicker::onSaveClicked() {
  const std::string name = name_.get_text();
  if (name.empty()) return;
  answer_.give(pathInFolder(currentFolder_, name));
}

void FallbackFilePicker::onHostAllocated(Gtk::Allocation& allocation) {
  int shownWidth = 0, shownHeight = 0;
  body_.get_size_request(shownWidth, shownHeight);
  // What the card needs besides the list: title, path row, field, buttons.
  int minimum = 0, natural = 0;
  get_preferred_height(minimum, natural);
  // The card's natural height minus the list's requested height is what everything else needs.
  const int chrome = natural - shownHeight;
  const int width = std::min(kBodyWidth, allocation.get_width() - 2 * kWindowMargin);
  // Host 800 × 500 with chrome 200: width min(450, 752) = 450, height max(120, min(600, 500 − 48 −
  // 200)) = 252; a 300 px wide host gives width 252.
  const int height = std::max(kSmallestListHeight,
                              std::min(kBodyHeight, allocation.get_height() - 2 * kWindowMargin - chrome));
  get_size_request(shownWidth, shownHeight);
  // Sizes are requested again only when they change, so an allocation that changes nothing leaves
  // them as they are.
  if (shownWidth != width) set_size_request(width, -1);
  body_.get_size_request(shownWidth, shownHeight);
  if (shownHeight != height) body_.set_size_request(-1, height);
}

void FallbackFilePicker::onThemeChanged() {
  const auto& colors = ThemeHost::instance().colors();
  Gdk::RGBA primary;
  primary.set_rgba(colors.primary.r(), colors.primary.g(), colors.primary.b(), colors.primary.a());
  // The glyphs follow the theme's primary colour; the redraw repaints the rows already shown.
  iconCell_.property_foreground_rgba() = primary;
  list_.queue_draw();
}

void FallbackFilePicker::goTo(std::string folder) {
  currentFolder_ = std::move(folder);
  path_.set_text(currentFolder_);
  path_.set_tooltip_text(currentFolder_);
  // Up is greyed out only at the root.
  up_.set_sensitive(currentFolder_ != "/");
  entries_.clear();
  rows_->clear();
  listed_ = false;
  // Back to the list page, hiding any message from the previous folder.
  body_.set_visible_child(scroller_);
  const unsigned generation = ++listingGeneration_;
  // The folder and extensions are captured as copies, so the background work reads no member of
  // the picker.
  runInBackground([folder = currentFolder_, extensions = options_.allowedExtensions] {
    return listFolder(folder, extensions);
  }).then(liveness_.guard([this, generation](FolderListing listing) {
    // Drops stale listings: goTo A takes generation 1, goTo B takes 2, and when A's listing
    // arrives 1 ≠ 2, so it is ignored.
    if (generation != listingGeneration_) return;
    showListing(std::move(listing));
  }));
}

void FallbackFilePicker::showListing(FolderListing listing) {
  entries_ = std::move(listing.entries);
  listed_ = true;
  // Filled while detached, so that a long list does not update the view row by row.
  list_.unset_model();
  const std::string folderGlyph = MaterialIcon::glyph(kFolderIcon);
  const std::string fileGlyph = MaterialIcon::glyph(kFileIcon);
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    auto row = *rows_->append();
    row[columns_.icon] = entries_[i].isFolder ? folderGlyph : fileGlyph;
    row[columns_.name] = entries_[i].name;
    // The row's position in `entries_`, which onRowActivated reads back.
    row[columns_.index] = static_cast<int>(i);
  }
  list_.set_model(rows_);
  // An unreadable folder shows its line even if some entries arrived; the empty-folder line is
  // only for a readable one.
  if (!listing.readable) {
    showMessage("This folder cannot be read. Go up to choose another one.");
  } else if (entries_.empty()) {
    showMessage(emptyFolderMessage());
  }
}

void FallbackFilePicker::showMessage(const std::string& message) {
  message_.set_text(message);
  body_.set_visible_child(message_);
}

std::string FallbackFilePicker::emptyFolderMessage() const {
  // With no extensions given, the line speaks of folders only; {"csv"} gives "No folders or .csv
  // files here."
  if (options_.allowedExtensions.empty()) return "No folders here.";
  return "No folders or " + extensionList(options_.allowedExtensions) + " files here.";
}

}  // namespace vandrelle
