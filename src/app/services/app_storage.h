#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/async/task.h"

namespace vandrelle {

// The process-wide store of preferences and small cached values: text values
// under text keys, kept in memory and written through to one JSON file in the
// application-support folder. Key names of the application are in
// preference_keys.h.
//
// Until `init` has finished, reads give nothing and changes are dropped; after
// an `init` that failed, changes fail with the load's error. After a load, a
// change is visible to reads at once and its task completes when the file
// holds it. The file is replaced atomically (mode 0600), one write at a time,
// so the last change always wins on disk and a crash never leaves half a file.
//
// Several processes may share the file (two instances of the application):
// each write re-reads the file under an advisory lock ("preferences.json.lock"
// beside it) and puts in only the keys this process changed, so keys another
// process wrote since this one loaded are kept. Reads never touch the file:
// another process's changes are seen after the next start.
//
// Threads: any. The in-memory store is guarded by a mutex; file work runs on
// the background executor, never on the caller's thread.
class AppStorage {
 public:
  AppStorage() = delete;

  // Documents nested deeper than this many levels are refused at load, since
  // writing a document walks it recursively.
  static constexpr int kMaxNesting = 64;

  // Loads the file once; later calls share that load and then do nothing. A
  // missing file is an empty store. First removes the temporary files a
  // killed writer left beside it. A file that is not a JSON object, or is
  // nested deeper than kMaxNesting, makes the task fail with an error naming
  // the file and, for broken JSON, the line and column (never the text read);
  // the file is left untouched and init may be called again.
  static Task<void> init();

  static std::optional<std::string> getString(const std::string& key);
  static Task<void> setString(const std::string& key, const std::string& value);
  // Removing an absent key completes at once.
  static Task<void> remove(const std::string& key);

  // Every key in the store (also keys of other components) with its value as
  // text, loaded keys first, then keys added since.
  static std::vector<std::pair<std::string, std::string>> getAllPreferences();
  // Sets every entry, in order, and writes the file once; keys not given keep
  // their values.
  static Task<void> setAllPreferences(const std::vector<std::pair<std::string, std::string>>& values);

  // Forgets the loaded store, as at process start. Tests only.
  static void resetForTesting();
};

}  // namespace vandrelle
