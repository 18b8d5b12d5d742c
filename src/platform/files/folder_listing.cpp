/*
 * Builds a file browser's view of one folder. listFolder reads the folder with readdir and stats
 * each name relative to the open directory. It keeps folders and the files whose lower-cased
 * extension is allowed, then sorts folders before files by path. fileExtension, parentFolder and
 * pathInFolder work on strings only.
 */
#include "platform/files/folder_listing.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>

#include "platform/text/ascii.h"

namespace vandrelle {
namespace {

// Closes a directory stream at the end of its scope.
class DirectoryStream {
 public:
  // A folder that cannot be opened leaves stream_ null, which listFolder reports as unreadable.
  explicit DirectoryStream(const std::string& folder) : stream_(::opendir(folder.c_str())) {}
  ~DirectoryStream() {
    if (stream_) ::closedir(stream_);
  }
  DirectoryStream(const DirectoryStream&) = delete;
  DirectoryStream& operator=(const DirectoryStream&) = delete;
  DIR* get() const { return stream_; }

 private:
  DIR* stream_;
};

bool isDotOrDotDot(const char* name) {
  // Stops at the first terminator: "." and ".." match, "..." and ".git" do not.
  return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

bool isAllowed(std::string_view name, const std::vector<std::string>& extensions) {
  const std::string extension = fileExtension(name);
  return std::find(extensions.begin(), extensions.end(), extension) != extensions.end();
}

// Folders first, then files, each by path.
bool listedBefore(const FolderEntry& a, const FolderEntry& b) {
  // A folder sorts before any file; within a group, std::string comparison gives byte order.
  if (a.isFolder != b.isFolder) return a.isFolder;
  return a.path < b.path;
}

}  // namespace

FolderListing listFolder(const std::string& folder, const std::vector<std::string>& extensions) {
  FolderListing listing{.folder = folder};
  DirectoryStream stream(folder);
  if (!stream.get()) {
    listing.readable = false;
    return listing;
  }
  const int folderFd = ::dirfd(stream.get());
  while (const dirent* entry = ::readdir(stream.get())) {
    if (isDotOrDotDot(entry->d_name)) continue;
    struct stat info {};
    // Follows links; a broken one fails here and is left out.
    if (::fstatat(folderFd, entry->d_name, &info, 0) != 0) continue;
    const bool isFolder = S_ISDIR(info.st_mode);
    if (!isFolder && !(S_ISREG(info.st_mode) && isAllowed(entry->d_name, extensions))) continue;
    listing.entries.push_back({pathInFolder(folder, entry->d_name), entry->d_name, isFolder});
  }
  std::sort(listing.entries.begin(), listing.entries.end(), listedBefore);
  return listing;
}

std::string fileExtension(std::string_view name) {
  const auto dot = name.rfind('.');
  // "Photo.JPG" gives "jpg", "README" gives "readme", and "archive." gives an empty string.
  return asciiLowerCase(dot == std::string_view::npos ? name : name.substr(dot + 1));
}

std::string parentFolder(const std::string& folder) {
  const auto slash = folder.find_last_of('/');
  if (slash == std::string::npos || folder == "/") return folder;
  // "/home/ana/" gives "/home/ana", since only the last slash counts; "/home" has its slash at 0
  // and gives "/".
  return slash == 0 ? "/" : folder.substr(0, slash);
}

std::string pathInFolder(const std::string& folder, std::string_view name) {
  std::string path = folder;
  if (!path.ends_with('/')) path += '/';
  path += name;
  return path;
}

}  // namespace vandrelle
