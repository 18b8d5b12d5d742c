/*
 * Builds the add dialog's panel and the task that shows it. The name field and the two switches
 * feed `draft`, which `submit` checks against every known class through asset_class_choices. A
 * class that can be made answers the modal; otherwise the name is marked invalid and the dialog
 * stays open. `showAddAssetClassDialog` creates a new managed panel for each showing through the
 * modal host.
 */
#include "app/screens/catalogues/add_asset_class_dialog.h"

#include "app/widgets/dialog_parts.h"

namespace vandrelle {
namespace {

constexpr int kAssetClassDialogWidth = 340;

// For example, `liability` true gives "Add Liability Class".
std::string titleFor(bool liability) { return std::string("Add ") + (liability ? "Liability" : "Asset") + " Class"; }

}  // namespace

AddAssetClassPanel::AddAssetClassPanel(ModalAnswer<AssetClass> answer, bool liability)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 16),
      answer_(std::move(answer)),
      name_("asset_class_name", "Name", "", {.onSubmit = [this] { submit(); }}),
      liability_("is_liability", "Is Liability", "", liability),
      appreciation_("uses_appreciation_rate", "Uses Appreciation Rate", "Like real estate or private equity", false) {
  set_name("add_asset_class_dialog");
  get_style_context()->add_class("dialog-card");
  set_size_request(kAssetClassDialogWidth, -1);
  set_margin_start(24);
  set_margin_end(24);
  pack_start(dialogLabel(titleFor(liability), "asset_class_title", "dialog-title"), Gtk::PACK_SHRINK);
  pack_start(name_, Gtk::PACK_SHRINK);
  pack_start(liability_, Gtk::PACK_SHRINK);
  pack_start(appreciation_, Gtk::PACK_SHRINK);

  Gtk::Button& cancel = dialogButton("Cancel", "asset_class_cancel", "dialog-cancel");
  cancel.signal_clicked().connect([this] { answer_.dismiss(); });
  Gtk::Button& add = dialogButton("Add", "asset_class_add", "dialog-filled");
  add.signal_clicked().connect([this] { submit(); });
  pack_start(dialogActions(cancel, add), Gtk::PACK_SHRINK);
  show_all();
  // Focus is taken each time the entry is mapped, once it is on screen, rather than in the
  // constructor.
  name_.entry().signal_map().connect([this] { name_.entry().grab_focus(); });
}

asset_class_choices::AssetClassDraft AddAssetClassPanel::draft() const {
  return {.typedName = name_.text(),
          .isLiability = liability_.isOn(),
          .usesAppreciationRate = appreciation_.isOn()};
}

void AddAssetClassPanel::submit() {
  // Read on every submit, so a class added since the dialog opened still counts as taken.
  const auto existing = AssetClass::allAssetClasses();
  if (auto added = asset_class_choices::newAssetClass(draft(), existing)) return answer_.give(std::move(*added));
  // The check is repeated only to pick the message: an empty name gets the invalid look with no
  // text, and a taken id gets kNameTaken.
  const bool taken = !name_.text().empty() && asset_class_choices::idIsTaken(name_.text(), existing);
  name_.refuse(taken ? kNameTaken : "");
}

Task<std::optional<AssetClass>> showAddAssetClassDialog(ModalHost& host, bool liability) {
  return host.present<AssetClass>(ModalKind::dialog, [liability](const ModalAnswer<AssetClass>& answer) {
    return Gtk::manage(new AddAssetClassPanel(answer, liability));
  });
}

}  // namespace vandrelle
