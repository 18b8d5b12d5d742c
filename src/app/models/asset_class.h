#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace vandrelle {

// A kind of holding, referred to by `id` in holdings. Its flags decide whether
// holdings of the class are debts and whether they are valued by a rate.
// Entries are identified by `id`; there is no equality of their own.
//
// The default catalogue is fixed. The user's own classes are one process-wide
// list, set by the catalogue notifier and read everywhere (also on the SQL
// worker). Threads: any; the user list is guarded by a mutex.
class AssetClass {
 public:
  AssetClass(std::string id, std::string name, bool isLiability = false, bool usesAppreciationRate = false);

  const std::string& id() const { return id_; }
  const std::string& name() const { return name_; }
  bool isLiability() const { return isLiability_; }
  bool usesAppreciationRate() const { return usesAppreciationRate_; }

  // The 9 default classes in display order; "cash" first.
  static const std::vector<AssetClass>& defaultAssetClasses();

  // The user's classes, in their order; empty until the notifier sets them.
  static std::vector<AssetClass> customAssetClasses();
  static void setCustomAssetClasses(std::vector<AssetClass> classes);

  // The defaults, then the user's classes.
  static std::vector<AssetClass> allAssetClasses();

  // The first class whose id equals `id` exactly; "cash" when none does, so
  // an unknown class behaves as cash. Never fails.
  static AssetClass getById(const std::string& id);

  // The map form kept in the preferences, keys in this order: id, name,
  // isLiability, usesAppreciationRate.
  nlohmann::ordered_json toMap() const;
  // Throws std::invalid_argument naming the field when id or name is not
  // text or a flag is neither true, false nor null.
  static AssetClass fromMap(const nlohmann::ordered_json& map);

 private:
  std::string id_;
  std::string name_;
  bool isLiability_;
  bool usesAppreciationRate_;
};

}  // namespace vandrelle
