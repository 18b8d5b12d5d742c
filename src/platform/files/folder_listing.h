#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vandrelle {

// One entry of a listed folder: a folder, or a file the listing lets through.
struct FolderEntry {
  std::string path;  // the folder's path, "/" and the name
  std::string name;
  bool isFolder = false;

  bool operator==(const FolderEntry&) const = default;
};

// What one folder holds, as a file browser shows it.
struct FolderListing {
  std::string folder;
  bool readable = true;  // false when the folder could not be listed
  std::vector<FolderEntry> entries;
};

// Lists `folder` without descending into it, following symbolic links: the
// folders, then the regular files whose extension is one of `extensions`
// (lower case, without the dot), each group in byte order of the path.
// Hidden entries are listed too. Entries that are neither folder nor regular
// file (a broken link, a pipe, a device) are left out, and so are files of
// other extensions. A folder that cannot be listed gives no entries and
// `readable` false.
//
// Threads: any; it blocks on the file system, so not on the main loop.
FolderListing listFolder(const std::string& folder, const std::vector<std::string>& extensions);

// The extension a file browser matches: the part of the name after its last
// ".", lower-cased by the ASCII rules; the whole name when it has no ".".
std::string fileExtension(std::string_view name);

// The folder above `folder` ("/home" for "/home/ana", "/" for "/home"), or
// `folder` itself when it has none ("/" and paths without a "/").
std::string parentFolder(const std::string& folder);

// `folder` and `name` joined by one "/".
std::string pathInFolder(const std::string& folder, std::string_view name);

}  // namespace vandrelle
