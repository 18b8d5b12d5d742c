/*
 * Turns an import's error text into the message of a refused cloud copy. It first cuts the
 * parser's "last read" excerpt, then replaces each quoted stretch, so no text taken from the
 * document reaches the message.
 */
#include "app/services/cloud/sync_refused_copy.h"

namespace vandrelle {
namespace {

constexpr char kLastRead[] = "; last read: '";

std::string withoutLastRead(std::string text) {
  const auto start = text.find(kLastRead);
  if (start == std::string::npos) return text;
  // The closing quote is sought after the marker; sizeof counts the terminating null, hence the
  // minus one. With no closing quote, erase runs to the end of the text.
  const auto end = text.find('\'', start + sizeof(kLastRead) - 1);
  return text.erase(start, end == std::string::npos ? std::string::npos : end + 1 - start);
}

// Every "..." becomes "…"; an unclosed quote hides the rest.
std::string withoutQuotedText(const std::string& text) {
  std::string kept;
  bool quoted = false;
  for (const char c : text) {
    if (c == '"') {
      if (!quoted) kept += "\"\xe2\x80\xa6\"";
      quoted = !quoted;
    } else if (!quoted) {
      kept += c;
    }
  }
  return kept;
}

}  // namespace

RefusedCloudCopy refusedCloudCopy(const std::string& importError) {
  return RefusedCloudCopy("The cloud copy was not restored: " + withoutQuotedText(withoutLastRead(importError)));
}

}  // namespace vandrelle
