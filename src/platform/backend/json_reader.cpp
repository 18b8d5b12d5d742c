/*
 * Parses one JSON text into nlohmann::json by recursive descent over a string_view. A single
 * Reader holds the text, a byte cursor and the current nesting depth. value() dispatches on the
 * first byte to object, array, string, literal or number, and each of these moves the cursor past
 * what it read. document() then insists that only whitespace remains. Containers pass through
 * enter() and leave() so that the depth counts open brackets, and every error goes through fail(),
 * which throws JsonTextError with the cursor's offset.
 */
#include "platform/backend/json_reader.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

#include "platform/text/text_room.h"
#include "platform/text/utf8_sequence.h"

namespace vandrelle {
namespace {

class Reader {
 public:
  explicit Reader(std::string_view text) : text_(text) {}

  nlohmann::json document() {
    auto result = value();
    skipSpace();
    if (at_ != text_.size()) fail("text after the value");
    return result;
  }

 private:
  nlohmann::json value() {
    skipSpace();
    // An empty or all-whitespace text fails here rather than yielding null.
    if (at_ == text_.size()) fail("the end of the text where a value belongs");
    switch (text_[at_]) {
      case '{': return object();
      case '[': return array();
      case '"': return string();
      case 't': return literal("true", true);
      case 'f': return literal("false", false);
      case 'n': return literal("null", nullptr);
      // Anything else, including a stray '}' or ']', goes to number(), which fails with "a value
      // that is not JSON" when no digit follows an optional '-'.
      default: return number();
    }
  }

  // The depth is checked before the bracket is consumed, so the error names the bracket's own
  // offset. The 65th nested container is the first one refused, which matches the writer's limit.
  void enter() {
    if (++depth_ > kMaxJsonNesting)
      throw JsonTextError("JSON nested deeper than " + std::to_string(kMaxJsonNesting) + " levels at byte " +
                              std::to_string(at_),
                          true);
    ++at_;
  }

  nlohmann::json object() {
    enter();
    auto result = nlohmann::json::object();
    skipSpace();
    if (take('}')) return leave(std::move(result));
    do {
      skipSpace();
      if (at_ == text_.size() || text_[at_] != '"') fail("a key that is not a string");
      auto key = string();
      skipSpace();
      if (!take(':')) fail("a key without ':'");
      result[std::move(key)] = value();
      skipSpace();
    } while (take(','));
    if (!take('}')) fail("an object without '}'");
    return leave(std::move(result));
  }

  nlohmann::json array() {
    enter();
    auto result = nlohmann::json::array();
    skipSpace();
    if (take(']')) return leave(std::move(result));
    do {
      result.push_back(value());
      skipSpace();
    } while (take(','));
    if (!take(']')) fail("an array without ']'");
    return leave(std::move(result));
  }

  // Only successful parses come back through here; a failure throws away the whole Reader, so
  // depth_ never needs unwinding.
  nlohmann::json leave(nlohmann::json result) {
    --depth_;
    return result;
  }

  // Where the string that starts after the opening quote at `at_` ends, or
  // the end of the text: no longer than this comes out of it.
  std::size_t rawStringEnd() const {
    std::size_t i = at_;
    while (i < text_.size() && text_[i] != '"') i += text_[i] == '\\' ? 2 : 1;
    return std::min(i, text_.size());
  }

  std::string string() {
    ++at_;  // the opening quote
    std::string out;
    // Reserving once keeps a string of tens of megabytes from being copied at every growth step.
    reserveTextRoom(out, rawStringEnd() - at_);
    std::size_t runStart = at_;
    for (;;) {
      if (at_ == text_.size()) fail("a string without its closing quote");
      const auto byte = static_cast<unsigned char>(text_[at_]);
      // Plain ASCII bytes are only skipped here; they are copied together with the rest of the run
      // when a quote, backslash or control byte ends it.
      if (byte >= 0x20 && byte != '"' && byte != '\\' && byte < 0x80) {
        ++at_;
        continue;
      }
      if (byte >= 0x80) {
        // A non-ASCII byte must start a whole UTF-8 sequence, which is validated in place and left
        // in the run.
        const auto length = utf8SequenceLength(text_, at_);
        if (length == 0) fail("bytes that are not UTF-8");
        at_ += length;
        continue;
      }
      out.append(text_.data() + runStart, at_ - runStart);
      if (byte == '"') {
        ++at_;
        return out;
      }
      if (byte < 0x20) fail("a control character inside a string");
      escape(out);
      runStart = at_;
    }
  }

  void escape(std::string& out) {
    // at_ is on the backslash on entry; the byte after it picks the escape, and at_ ends just past
    // that byte.
    if (++at_ == text_.size()) fail("a string without its closing quote");
    const char kind = text_[at_++];
    switch (kind) {
      case '"': out += '"'; return;
      case '\\': out += '\\'; return;
      case '/': out += '/'; return;
      case 'b': out += '\b'; return;
      case 'f': out += '\f'; return;
      case 'n': out += '\n'; return;
      case 'r': out += '\r'; return;
      case 't': out += '\t'; return;
      case 'u': appendCodePoint(out, codePoint()); return;
      default: fail("an unknown escape");
    }
  }

  unsigned hexQuad() {
    // The length check keeps the read inside the text; from_chars must then consume exactly four
    // hex digits, so "12g4" fails.
    if (text_.size() - at_ < 4) fail("a \\u escape without four hex digits");
    unsigned value = 0;
    const auto [end, error] = std::from_chars(text_.data() + at_, text_.data() + at_ + 4, value, 16);
    if (error != std::errc() || end != text_.data() + at_ + 4) fail("a \\u escape without four hex digits");
    at_ += 4;
    return value;
  }

  // One \u escape, or two for a surrogate pair; a lone surrogate is refused.
  unsigned codePoint() {
    const unsigned first = hexQuad();
    if (first >= 0xDC00 && first <= 0xDFFF) fail("a lone low surrogate");
    if (first < 0xD800 || first > 0xDBFF) return first;
    if (text_.substr(at_, 2) != "\\u") fail("a high surrogate without its pair");
    at_ += 2;
    const unsigned second = hexQuad();
    if (second < 0xDC00 || second > 0xDFFF) fail("a high surrogate without its pair");
    return 0x10000 + ((first - 0xD800) << 10) + (second - 0xDC00);
  }

  // Encodes by range: below 0x80 one byte, below 0x800 two, below 0x10000 three, else four.
  // codePoint() never yields a surrogate or more than 0x10FFFF.
  static void appendCodePoint(std::string& out, unsigned point) {
    if (point < 0x80) {
      out += static_cast<char>(point);
    } else if (point < 0x800) {
      out += static_cast<char>(0xC0 | (point >> 6));
      out += static_cast<char>(0x80 | (point & 0x3F));
    } else if (point < 0x10000) {
      out += static_cast<char>(0xE0 | (point >> 12));
      out += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (point & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (point >> 18));
      out += static_cast<char>(0x80 | ((point >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (point & 0x3F));
    }
  }

  bool digitAt(std::size_t i) const { return i < text_.size() && text_[i] >= '0' && text_[i] <= '9'; }

  std::size_t digitsFrom(std::size_t i) const {
    while (digitAt(i)) ++i;
    return i;
  }

  nlohmann::json number() {
    const std::size_t start = at_;
    std::size_t i = at_;
    if (i < text_.size() && text_[i] == '-') ++i;
    if (!digitAt(i)) fail("a value that is not JSON");
    // A leading zero stands alone, so "012" stops after the "0", and the "12" is refused wherever
    // the value ends.
    i = text_[i] == '0' ? i + 1 : digitsFrom(i);
    bool integral = true;
    if (i < text_.size() && text_[i] == '.') {
      if (!digitAt(i + 1)) fail("a number without digits after '.'");
      i = digitsFrom(i + 1);
      integral = false;
    }
    if (i < text_.size() && (text_[i] == 'e' || text_[i] == 'E')) {
      ++i;
      if (i < text_.size() && (text_[i] == '+' || text_[i] == '-')) ++i;
      if (!digitAt(i)) fail("a number without digits in its exponent");
      i = digitsFrom(i);
      integral = false;
    }
    at_ = i;
    const char* first = text_.data() + start;
    const char* last = text_.data() + i;
    // Integers stay exact when they fit: "-5" becomes int64 and "5" uint64, while
    // "18446744073709551616" overflows uint64 and falls through to double like any fraction or
    // exponent.
    if (integral) {
      if (*first == '-') {
        std::int64_t signedValue = 0;
        if (std::from_chars(first, last, signedValue).ec == std::errc()) return signedValue;
      } else {
        std::uint64_t unsignedValue = 0;
        if (std::from_chars(first, last, unsignedValue).ec == std::errc()) return unsignedValue;
      }
    }
    double real = 0;
    const auto [end, error] = std::from_chars(first, last, real);
    // from_chars reports an error for a value such as 1e400, which fails here, as would any
    // non-finite result.
    if (error != std::errc() || end != last || !std::isfinite(real)) fail("a number out of range");
    return real;
  }

  nlohmann::json literal(std::string_view word, nlohmann::json result) {
    if (text_.substr(at_, word.size()) != word) fail("a value that is not JSON");
    at_ += word.size();
    return result;
  }

  bool take(char c) {
    if (at_ < text_.size() && text_[at_] == c) {
      ++at_;
      return true;
    }
    return false;
  }

  // Only the four whitespace bytes that JSON allows are skipped.
  void skipSpace() {
    while (at_ < text_.size() && (text_[at_] == ' ' || text_[at_] == '\t' || text_[at_] == '\n' || text_[at_] == '\r'))
      ++at_;
  }

  // tooDeep is false here, which separates malformed text from the depth limit of enter().
  [[noreturn]] void fail(const char* what) const {
    throw JsonTextError("Not JSON: " + std::string(what) + " at byte " + std::to_string(at_), false);
  }

  std::string_view text_;
  std::size_t at_ = 0;
  std::size_t depth_ = 0;
};

}  // namespace

nlohmann::json readJsonText(std::string_view text) { return Reader(text).document(); }

}  // namespace vandrelle
