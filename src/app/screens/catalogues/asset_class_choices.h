#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/models/asset_class.h"

namespace vandrelle::asset_class_choices {

// What the asset-class page shows and its add dialog makes, free of any
// widget.
//
// Threads: any.

// The name in lower case (Unicode rules) with every space as "_", other
// characters kept: "Real Estate Fund" gives "real_estate_fund".
std::string derivedId(const std::string& name);

// What the dialog holds when "Add" is pressed.
struct AssetClassDraft {
  std::string typedName;  // kept exactly as typed, spaces included
  bool isLiability = false;
  bool usesAppreciationRate = false;
};

// The class the draft makes, or none: for an empty name, and for a name whose
// derived id one of `existing` already has (a default, shown or hidden, or a
// user class), since two classes of one id cannot be told apart by holdings
// and one delete would take both.
std::optional<AssetClass> newAssetClass(const AssetClassDraft& draft, const std::vector<AssetClass>& existing);

// Whether the id `typedName` gives is one of `existing` already has.
bool idIsTaken(const std::string& typedName, const std::vector<AssetClass>& existing);

// True for the ids of the nine default classes.
bool isDefaultId(const std::string& id);

// "System Default" and "Appreciation Rate", those that apply, joined by
// " • "; empty when neither does.
std::string tags(const AssetClass& assetClass);

// The classes of one tab, assets or liabilities, in the order given.
std::vector<AssetClass> classesOfTab(const std::vector<AssetClass>& visible, bool liabilities);

// The first line of an empty tab: "No asset classes found." or "No
// liability classes found.".
std::string emptyTabText(bool liabilities);

}  // namespace vandrelle::asset_class_choices
