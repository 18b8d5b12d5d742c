#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace vandrelle {

// Builds one JSON value from the events of a streaming (SAX) parse, so a
// reader can take a large document one small value at a time instead of
// holding all of it decoded at once.
//
// Threads: one thread at a time.
class JsonValueBuilder {
 public:
  using Json = nlohmann::ordered_json;

  // Whether a container is open, so the next events belong to the value.
  bool building() const { return !open_.empty(); }

  // Opens an object or array: the value itself, or inside the open one.
  void open(Json container);
  // Names the next member of the open object; a repeated name replaces it.
  void key(std::string name) { key_ = std::move(name); }
  // Puts a scalar into the open container.
  void add(Json value);
  // Closes the innermost container; true when that completed the value,
  // which `take` then hands over.
  bool close();
  Json take() { return std::move(root_); }

 private:
  Json* place(Json value);

  Json root_;
  std::vector<Json*> open_;  // the chain of open containers, outermost first
  std::string key_;
};

}  // namespace vandrelle
