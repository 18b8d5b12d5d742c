/*
 * Pulls the "code" query parameter out of a link and percent-decodes it. The query is the text
 * between the first '?' and any '#'. Its '&'-separated pairs are scanned in order, and the first
 * "code=" pair with a non-empty value wins, so "?code=&code=a%2Bb" gives "a+b".
 */
#include "platform/backend/auth_link.h"

namespace vandrelle {
namespace {

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string percentDecoded(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // A '%' without two hex digits after it is kept as it stands, and a '+' reads as a space.
    if (text[i] == '%' && i + 2 < text.size() && hexValue(text[i + 1]) >= 0 && hexValue(text[i + 2]) >= 0) {
      out += static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2]));
      i += 2;
    } else {
      out += text[i] == '+' ? ' ' : text[i];
    }
  }
  return out;
}

}  // namespace

std::optional<std::string> authCodeOfLink(std::string_view link) {
  const auto mark = link.find('?');
  if (mark == std::string_view::npos) return std::nullopt;
  auto query = link.substr(mark + 1);
  query = query.substr(0, query.find('#'));
  while (!query.empty()) {
    const auto end = query.find('&');
    const auto pair = query.substr(0, end);
    if (pair.starts_with("code=") && pair.size() > 5) return percentDecoded(pair.substr(5));
    if (end == std::string_view::npos) break;
    query.remove_prefix(end + 1);
  }
  return std::nullopt;
}

}  // namespace vandrelle
