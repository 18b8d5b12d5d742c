#pragma once

#include <gtkmm/box.h>

#include <optional>

#include "app/models/asset_class.h"
#include "app/screens/catalogues/asset_class_choices.h"
#include "app/screens/catalogues/catalogue_switch_row.h"
#include "app/widgets/labeled_text_field.h"
#include "platform/async/task.h"
#include "platform/ui/modal_host.h"

namespace vandrelle {

// The add dialog of the asset-class page: the title "Add Asset Class" or
// "Add Liability Class" by the preset flag (it does not follow the switch),
// "Name" with the keyboard focus, the switches "Is Liability" (the preset)
// and "Uses Appreciation Rate" ("Like real estate or private equity", off),
// "Cancel" and "Add". "Add" (or Enter in the name) answers with
// asset_class_choices::newAssetClass against every class the catalogue
// knows, hidden defaults included, which closes the dialog; an empty name or
// a taken id leaves it open, adds nothing and gives the name the invalid look
// (with kNameTaken under it for a taken id). "Cancel" closes it without an
// answer.
//
// Children named "add_asset_class_dialog", "asset_class_title",
// "asset_class_name", "is_liability", "uses_appreciation_rate",
// "asset_class_cancel", "asset_class_add".
//
// Threads: main loop only.
class AddAssetClassPanel : public Gtk::Box {
 public:
  static constexpr char kNameTaken[] = "An asset class with this name exists";

  AddAssetClassPanel(ModalAnswer<AssetClass> answer, bool liability);

  void submit();
  asset_class_choices::AssetClassDraft draft() const;

 private:
  ModalAnswer<AssetClass> answer_;

  // Widgets
  LabeledTextField name_;
  CatalogueSwitchRow liability_;
  CatalogueSwitchRow appreciation_;
};

// Opens the dialog with the liability flag preset; the task gives the class
// to add, or none when the dialog was cancelled or dismissed.
Task<std::optional<AssetClass>> showAddAssetClassDialog(ModalHost& host, bool liability);

}  // namespace vandrelle
