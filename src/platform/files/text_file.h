#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "platform/async/task.h"

namespace vandrelle {

// Whole text files as the user's exports, imports and backups are: UTF-8,
// read at once, written at once.
//
// Reading checks the bytes and refuses anything that is not UTF-8 text: a
// file that begins with a UTF-16 byte-order mark is named as UTF-16, and so
// is one whose bytes alternate with NULs (UTF-16 without a mark), other
// invalid bytes are named by their offset; nothing guesses another encoding,
// since that could change letters silently. A UTF-8 byte-order mark stays in
// the text. An empty file reads as "".
//
// Writing puts the text as it is (no byte-order mark) into a temporary file
// beside the target, flushes it and renames it over the target, so a failed
// write leaves the old file whole and no temporary behind. An existing file
// keeps its permission bits; a new one gets 0666 under the process's umask.
// A symbolic link is followed: the file it points at is replaced, the link
// stays.
//
// Errors are std::runtime_error naming the path and the reason.
// Threads: the blocking forms on any thread but the main loop; the task forms
// from any thread, their work runs on the background executor.
std::string readTextFileBlocking(const std::filesystem::path& path);
void writeTextFileBlocking(const std::filesystem::path& path, std::string_view text);

Task<std::string> readTextFile(std::filesystem::path path);
Task<void> writeTextFile(std::filesystem::path path, std::string text);

}  // namespace vandrelle
