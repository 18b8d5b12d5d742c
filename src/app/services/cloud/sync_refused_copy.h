#pragma once

#include <stdexcept>
#include <string>

namespace vandrelle {

// The error of a cloud copy that the import refused, fit for the log and the
// status: the import's reason without the text it quotes from the document
// (the parser's "last read" and any quoted value), since log lines never
// carry what the user stored.
// Threads: any.
std::runtime_error refusedCloudCopy(const std::string& importError);

}  // namespace vandrelle
