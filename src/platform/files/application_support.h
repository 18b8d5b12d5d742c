#pragma once

#include <filesystem>
#include <string>

namespace vandrelle {

// The application-support folder: the XDG data home (XDG_DATA_HOME when set
// and not empty, else ".local/share" under HOME) joined with the application
// identifier (the executable's name when none was set). When that folder does
// not exist but one named after the executable does, that one is used;
// otherwise the identifier's folder is created with mode 0700. A folder found
// there that the user owns is tightened to 0700 when others may enter it;
// another user's folder is left as it is.
// Throws std::runtime_error when neither XDG_DATA_HOME nor HOME is usable or
// the folder cannot be created or tightened.
//
// Threads: any. The identifier is set once at start, before the first lookup.
std::filesystem::path applicationSupportDirectory();

void setApplicationId(const std::string& identifier);
std::string applicationId();  // empty when none was set
std::string executableName();  // from /proc/self/exe
std::filesystem::path executableDirectory();

}  // namespace vandrelle
