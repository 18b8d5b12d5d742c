#pragma once

#include <stdexcept>
#include <string>

namespace vandrelle {

// The error of a cloud copy that the import refused, fit for the log and the
// status: the import's reason without the text it quotes from the document
// (the parser's "last read" and any quoted value), since log lines never
// carry what the user stored.
// Its own type, so the user hears of the cloud copy rather than of this
// device.
// Threads: any.
class RefusedCloudCopy : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

RefusedCloudCopy refusedCloudCopy(const std::string& importError);

}  // namespace vandrelle
