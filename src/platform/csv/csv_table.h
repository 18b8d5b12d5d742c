#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace vandrelle {

// One record of a CsvTable: a view of its cells, each a std::string_view
// into the table's buffer. Records and cells are valid while their table
// lives and has not been moved from; copy out what must outlive it.
class CsvRecord {
 public:
  class Iterator {
   public:
    using iterator_concept = std::forward_iterator_tag;
    using iterator_category = std::input_iterator_tag;  // a cell is made on reading, not stored
    using value_type = std::string_view;
    using reference = std::string_view;
    using pointer = void;
    using difference_type = std::ptrdiff_t;

    Iterator() = default;
    std::string_view operator*() const { return {text_ + bound_[0], bound_[1] - bound_[0]}; }
    Iterator& operator++() {
      ++bound_;
      return *this;
    }
    Iterator operator++(int) {
      Iterator before = *this;
      ++bound_;
      return before;
    }
    bool operator==(const Iterator&) const = default;

   private:
    friend class CsvRecord;
    Iterator(const char* text, const std::uint32_t* bound) : text_(text), bound_(bound) {}

    const char* text_ = nullptr;
    const std::uint32_t* bound_ = nullptr;  // the start of the cell; its end is the next bound
  };

  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  // The cell at `column`, which must be below size().
  std::string_view operator[](std::size_t column) const { return *Iterator(text_, bounds_ + column); }
  Iterator begin() const { return {text_, bounds_}; }
  Iterator end() const { return {text_, bounds_ + size_}; }

 private:
  friend class CsvTable;
  CsvRecord(const char* text, const std::uint32_t* bounds, std::size_t size)
      : text_(text), bounds_(bounds), size_(size) {}

  const char* text_;
  const std::uint32_t* bounds_;  // size_ + 1 offsets into text_: cell i is [bounds_[i], bounds_[i + 1])
  std::size_t size_;
};

// The records of a decoded CSV text (decodeCsv, csv_reader.h). The table
// owns one buffer that holds every cell's value one after another, quotes
// already undone, and two arrays of offsets: where each cell starts and ends
// in the buffer, and where each record starts and ends among the cells. A
// cell therefore costs four bytes beside its text, and a whole file only
// three allocations, whatever its size.
//
// Threads: any; a table is a value and reading it from several threads is
// safe.
class CsvTable {
 public:
  CsvTable() = default;

  // A table moved from has no bounds at all, and no records.
  std::size_t size() const { return recordBounds_.empty() ? 0 : recordBounds_.size() - 1; }
  bool empty() const { return size() == 0; }
  // The record at `row`, which must be below size().
  CsvRecord operator[](std::size_t row) const {
    const std::uint32_t first = recordBounds_[row];
    return {text_.data(), cellBounds_.data() + first, recordBounds_[row + 1] - first};
  }
  CsvRecord front() const { return (*this)[0]; }

 private:
  friend CsvTable decodeCsv(std::string text);
  CsvTable(std::string text, std::vector<std::uint32_t> cellBounds, std::vector<std::uint32_t> recordBounds)
      : text_(std::move(text)), cellBounds_(std::move(cellBounds)), recordBounds_(std::move(recordBounds)) {}

  std::string text_;
  std::vector<std::uint32_t> cellBounds_{0};    // cell i is text_ [cellBounds_[i], cellBounds_[i + 1])
  std::vector<std::uint32_t> recordBounds_{0};  // record r is cells [recordBounds_[r], recordBounds_[r + 1])
};

}  // namespace vandrelle
