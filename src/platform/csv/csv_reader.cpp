#include "platform/csv/csv_reader.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <string_view>

#include "platform/csv/csv_delimiter.h"

namespace vandrelle {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
// Every offset, and the end of the text, must fit the table's 32 bits.
constexpr std::size_t kLongestText = std::numeric_limits<std::uint32_t>::max() - 1;

bool isLineBreak(char c) { return c == '\r' || c == '\n'; }

std::uint32_t offset(std::size_t at) { return static_cast<std::uint32_t>(at); }

// Walks the text once, field by field, and decodes it where it lies: each
// value is written at the front of the text, right after the value before
// it. Quotes, delimiters and line breaks are only ever dropped, so writing
// never overtakes reading, and the values end up one after another with a
// cell's end being the next cell's start. The delimiter is never empty.
class RecordReader {
 public:
  RecordReader(std::string& text, std::size_t bodyStart, std::string delimiter)
      : text_(text.data()), size_(text.size()), pos_(bodyStart), delimiter_(std::move(delimiter)) {
    stops_['\r'] = stops_['\n'] = stops_[static_cast<unsigned char>(delimiter_[0])] = true;
  }

  // Reads every record; returns the size of the decoded values.
  std::size_t readAll() {
    // Most files have one record a line, each as wide as the first: close
    // guesses spare the copies, and the fresh pages, of growing. A text has
    // at most a cell a byte, and one more.
    const std::size_t lines = static_cast<std::size_t>(std::count(text_ + pos_, text_ + size_, '\n')) + 1;
    recordBounds_.reserve(lines + 1);
    while (pos_ < size_) {
      readRecord();
      if (recordBounds_.size() == 2) cellBounds_.reserve(std::min(lines * (cellBounds_.size() - 1), size_) + 2);
    }
    return out_;
  }

  std::vector<std::uint32_t> takeCellBounds() { return std::move(cellBounds_); }
  std::vector<std::uint32_t> takeRecordBounds() { return std::move(recordBounds_); }

 private:
  bool atDelimiter(std::size_t at) const {
    return at < size_ && text_[at] == delimiter_[0] &&
           (delimiter_.size() == 1 ||
            (size_ - at >= delimiter_.size() && std::memcmp(text_ + at, delimiter_.data(), delimiter_.size()) == 0));
  }

  bool endsQuotedField(std::size_t at) const { return at == size_ || isLineBreak(text_[at]) || atDelimiter(at); }

  // Reads one record and moves past its line break; a record whose values
  // are all empty leaves no trace.
  void readRecord() {
    const std::size_t firstCell = cellBounds_.size() - 1;
    const std::size_t recordStart = out_;
    for (;;) {
      if (pos_ < size_ && text_[pos_] == '"') {
        readQuotedField();
      } else {
        readBareField();
      }
      cellBounds_.push_back(offset(out_));
      if (pos_ < size_ && atDelimiter(pos_)) {
        pos_ += delimiter_.size();
        continue;
      }
      if (pos_ < size_) {
        // A line break: CR LF counts as one.
        pos_ += text_[pos_] == '\r' && pos_ + 1 < size_ && text_[pos_ + 1] == '\n' ? 2 : 1;
      }
      break;
    }
    if (out_ == recordStart) {
      cellBounds_.resize(firstCell + 1);
    } else {
      recordBounds_.push_back(offset(cellBounds_.size() - 1));
    }
  }

  void readBareField() {
    const std::size_t start = pos_;
    while (pos_ < size_ &&
           !(stops_[static_cast<unsigned char>(text_[pos_])] && (isLineBreak(text_[pos_]) || atDelimiter(pos_)))) {
      ++pos_;
    }
    keep(start, pos_ - start);
  }

  void readQuotedField() {
    ++pos_;  // the opening quote
    while (pos_ < size_) {
      const char* quote = static_cast<const char*>(std::memchr(text_ + pos_, '"', size_ - pos_));
      const std::size_t at = quote ? static_cast<std::size_t>(quote - text_) : size_;
      keep(pos_, at - pos_);
      pos_ = at;
      if (pos_ == size_) break;
      if (pos_ + 1 < size_ && text_[pos_ + 1] == '"') {
        text_[out_++] = '"';
        pos_ += 2;
      } else if (endsQuotedField(pos_ + 1)) {
        ++pos_;
        break;
      } else {
        text_[out_++] = '"';
        ++pos_;
      }
    }
  }

  // Appends the `length` bytes read at `from` to the decoded values.
  void keep(std::size_t from, std::size_t length) {
    if (from != out_) std::memmove(text_ + out_, text_ + from, length);
    out_ += length;
  }

  char* text_;
  std::size_t size_;
  std::size_t pos_;       // the next byte to read
  std::size_t out_ = 0;   // the end of the decoded values; never past pos_
  std::string delimiter_;
  std::array<bool, 256> stops_{};  // bytes that may end a bare field
  std::vector<std::uint32_t> cellBounds_{0};
  std::vector<std::uint32_t> recordBounds_{0};
};

}  // namespace

CsvTable decodeCsv(std::string text) {
  if (text.size() > kLongestText) {
    throw std::length_error("CSV text of " + std::to_string(text.size()) + " bytes: at most " +
                            std::to_string(kLongestText) + " can be read");
  }
  std::string_view whole = text;
  if (whole.starts_with(kByteOrderMark)) whole.remove_prefix(kByteOrderMark.size());
  AnnouncedDelimiter announced = readSeparatorLine(whole);
  std::string delimiter = announced.delimiter.empty() ? std::string(1, detectCsvDelimiter(announced.body))
                                                      : std::move(announced.delimiter);
  RecordReader reader(text, static_cast<std::size_t>(announced.body.data() - text.data()), std::move(delimiter));
  text.resize(reader.readAll());
  return CsvTable(std::move(text), reader.takeCellBounds(), reader.takeRecordBounds());
}

}  // namespace vandrelle
