#include "platform/csv/csv_reader.h"

#include <algorithm>
#include <array>

#include "platform/csv/csv_delimiter.h"

namespace vandrelle {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool isLineBreak(char c) { return c == '\r' || c == '\n'; }

// Walks the text once, field by field; the delimiter is never empty.
class RecordReader {
 public:
  RecordReader(std::string_view text, std::string delimiter) : text_(text), delimiter_(std::move(delimiter)) {
    stops_['\r'] = stops_['\n'] = stops_[static_cast<unsigned char>(delimiter_[0])] = true;
  }

  std::vector<CsvRecord> readAll() {
    std::vector<CsvRecord> records;
    // Most files have one record a line; a close guess spares the copies of growing.
    records.reserve(static_cast<std::size_t>(std::count(text_.begin(), text_.end(), '\n')) + 1);
    while (pos_ < text_.size()) {
      CsvRecord record = readRecord();
      const bool allEmpty = std::all_of(record.begin(), record.end(), [](const auto& f) { return f.empty(); });
      if (!allEmpty) records.push_back(std::move(record));
    }
    return records;
  }

 private:
  bool atDelimiter(std::size_t at) const {
    return at < text_.size() && text_[at] == delimiter_[0] &&
           (delimiter_.size() == 1 || text_.compare(at, delimiter_.size(), delimiter_) == 0);
  }

  bool endsQuotedField(std::size_t at) const {
    return at == text_.size() || isLineBreak(text_[at]) || atDelimiter(at);
  }

  // Reads one record and moves past its line break.
  CsvRecord readRecord() {
    CsvRecord record;
    record.reserve(lastWidth_);  // records of a file are mostly alike
    for (;;) {
      record.push_back(pos_ < text_.size() && text_[pos_] == '"' ? readQuotedField() : readBareField());
      if (pos_ < text_.size() && atDelimiter(pos_)) {
        pos_ += delimiter_.size();
        continue;
      }
      if (pos_ < text_.size()) {
        // A line break: CR LF counts as one.
        pos_ += text_[pos_] == '\r' && pos_ + 1 < text_.size() && text_[pos_ + 1] == '\n' ? 2 : 1;
      }
      lastWidth_ = record.size();
      return record;
    }
  }

  std::string readBareField() {
    const std::size_t start = pos_;
    while (pos_ < text_.size() && !(stops_[static_cast<unsigned char>(text_[pos_])] &&
                                    (isLineBreak(text_[pos_]) || atDelimiter(pos_)))) {
      ++pos_;
    }
    return std::string(text_.substr(start, pos_ - start));
  }

  std::string readQuotedField() {
    std::string value;
    ++pos_;  // the opening quote
    while (pos_ < text_.size()) {
      const std::size_t quote = std::min(text_.find('"', pos_), text_.size());
      value.append(text_.substr(pos_, quote - pos_));
      pos_ = quote;
      if (pos_ == text_.size()) break;
      if (pos_ + 1 < text_.size() && text_[pos_ + 1] == '"') {
        value += '"';
        pos_ += 2;
      } else if (endsQuotedField(pos_ + 1)) {
        ++pos_;
        break;
      } else {
        value += '"';
        ++pos_;
      }
    }
    return value;
  }

  std::string_view text_;
  std::string delimiter_;
  std::array<bool, 256> stops_{};  // bytes that may end a bare field
  std::size_t pos_ = 0;
  std::size_t lastWidth_ = 0;
};

}  // namespace

std::vector<CsvRecord> decodeCsv(std::string_view text) {
  if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
  AnnouncedDelimiter announced = readSeparatorLine(text);
  std::string delimiter = announced.delimiter.empty() ? std::string(1, detectCsvDelimiter(announced.body))
                                                      : std::move(announced.delimiter);
  return RecordReader(announced.body, std::move(delimiter)).readAll();
}

}  // namespace vandrelle
