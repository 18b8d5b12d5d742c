/*
 * Serialises nlohmann::json to compact JSON text by recursing through writeValue, which emits
 * scalars directly, sends strings through writeString and nests arrays and objects up to
 * kMaxJsonNesting levels. Strings are checked as UTF-8 and copied in unescaped runs after room for
 * their whole escaped size is reserved. Doubles always carry a '.' or an exponent, so the reader
 * reads them back as doubles. Invalid UTF-8, nesting that is too deep and types without a JSON
 * text form throw std::invalid_argument.
 */
#include "platform/backend/json_writer.h"

#include <charconv>
#include <cmath>
#include <stdexcept>

#include "platform/backend/json_reader.h"
#include "platform/text/text_room.h"
#include "platform/text/utf8_sequence.h"

namespace vandrelle {
namespace {

constexpr char kHexDigits[] = "0123456789abcdef";

// The bytes `text` takes once escaped, quotes included, so that a long
// string grows the output once rather than copying it on every doubling.
std::size_t escapedSize(std::string_view text) {
  std::size_t size = text.size() + 2;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    const bool shortEscape = byte == '"' || byte == '\\' || byte == '\b' || byte == '\f' || byte == '\n' ||
                             byte == '\r' || byte == '\t';
    if (shortEscape) size += 1;
    else if (byte < 0x20) size += 5;
  }
  return size;
}

void writeString(std::string_view text, std::string& out) {
  // Room for as much again: the text that follows a long string then fits
  // without moving it (untouched room costs no memory on this system).
  const auto needed = out.size() + escapedSize(text);
  if (needed > out.capacity()) reserveTextRoom(out, 2 * needed);
  out += '"';
  std::size_t runStart = 0;
  for (std::size_t i = 0; i < text.size();) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte >= 0x20 && byte != '"' && byte != '\\' && byte < 0x80) {
      ++i;
      continue;
    }
    if (byte >= 0x80) {
      const auto length = utf8SequenceLength(text, i);
      if (length == 0) throw std::invalid_argument("A JSON string is not UTF-8 at byte " + std::to_string(i));
      i += length;
      continue;
    }
    // The run of bytes that need no escape goes out in one append, ahead of the escaped byte.
    out.append(text, runStart, i - runStart);
    switch (byte) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\b': out += "\\b"; break;
      case '\f': out += "\\f"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        out += "\\u00";
        out += kHexDigits[byte >> 4];
        out += kHexDigits[byte & 0xF];
    }
    runStart = ++i;
  }
  out.append(text, runStart, text.size() - runStart);
  out += '"';
}

template <class Number>
void writeNumber(Number number, std::string& out) {
  // 32 characters hold any int64, any uint64 or the shortest round-trip form of a double.
  char buffer[32];
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, number).ptr;
  out.append(buffer, end);
}

void writeReal(double number, std::string& out) {
  // JSON has no NaN or infinity, so such values are written as null.
  if (!std::isfinite(number)) {
    out += "null";
    return;
  }
  const auto start = out.size();
  writeNumber(number, out);
  // to_chars writes 3.0 as "3"; the ".0" keeps it a double for the reader, which would otherwise
  // return an unsigned integer.
  if (out.find_first_of(".e", start) == std::string::npos) out += ".0";
}

void writeValue(const nlohmann::json& value, std::string& out, std::size_t depth) {
  switch (value.type()) {
    case nlohmann::json::value_t::null: out += "null"; return;
    case nlohmann::json::value_t::boolean: out += value.get<bool>() ? "true" : "false"; return;
    case nlohmann::json::value_t::number_integer: writeNumber(value.get<std::int64_t>(), out); return;
    case nlohmann::json::value_t::number_unsigned: writeNumber(value.get<std::uint64_t>(), out); return;
    case nlohmann::json::value_t::number_float: writeReal(value.get<double>(), out); return;
    case nlohmann::json::value_t::string: writeString(value.get_ref<const std::string&>(), out); return;
    case nlohmann::json::value_t::array:
    case nlohmann::json::value_t::object: break;
    // Binary and discarded values have no text form.
    default: throw std::invalid_argument(std::string("A JSON ") + value.type_name() + " cannot be written as text");
  }
  // depth counts the containers around this one, so 64 nested containers (depths 0 to 63) are
  // written and the 65th throws, as in the reader.
  if (depth >= kMaxJsonNesting)
    throw std::invalid_argument("A JSON value is nested deeper than " + std::to_string(kMaxJsonNesting) + " levels");
  const bool isObject = value.is_object();
  out += isObject ? '{' : '[';
  bool first = true;
  // Object members come out in the order nlohmann::json iterates them, which is sorted by key.
  for (auto it = value.begin(); it != value.end(); ++it) {
    if (!first) out += ',';
    first = false;
    if (isObject) {
      writeString(it.key(), out);
      out += ':';
    }
    writeValue(*it, out, depth + 1);
  }
  out += isObject ? '}' : ']';
}

}  // namespace

std::string writeJsonText(const nlohmann::json& value) {
  std::string out;
  appendJsonText(value, out);
  return out;
}

void appendJsonText(const nlohmann::json& value, std::string& out) { writeValue(value, out, 0); }

void appendJsonString(std::string_view text, std::string& out) { writeString(text, out); }

}  // namespace vandrelle
