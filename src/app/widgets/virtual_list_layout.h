#pragma once

#include <cstddef>
#include <utility>
#include <vector>

namespace vandrelle {

// Where the rows of a virtual list go: every row has a kind, and every row
// of a kind is as high as the others of that kind, so the place of each of
// thousands of rows is known without building one of them. Rows lie one
// under the other from 0, without gaps.
//
// A plain value. Threads: any.
class VirtualListLayout {
 public:
  // The kind of each row, as an index below `kindCount`; kinds whose height
  // is not given yet count 0 high.
  void setRows(std::vector<int> kinds, std::size_t kindCount);
  // The height of each kind, as many as `kindCount`; whether any changed.
  bool setKindHeights(std::vector<int> heights);

  std::size_t rowCount() const { return kinds_.size(); }
  int kindOf(std::size_t row) const { return kinds_[row]; }
  // How many rows there are of `kind`.
  std::size_t countOf(int kind) const { return counts_[static_cast<std::size_t>(kind)]; }
  // The first row of `kind`, or rowCount() when there is none.
  std::size_t firstOf(int kind) const;

  int top(std::size_t row) const { return tops_[row]; }
  int height(std::size_t row) const { return tops_[row + 1] - tops_[row]; }
  int totalHeight() const { return tops_.back(); }
  // The height the rows would take with these kind heights.
  int totalHeightWith(const std::vector<int>& heights) const;

  // The rows that reach into [from, to), as a first row and one past the
  // last; empty (first == last) when none does.
  std::pair<std::size_t, std::size_t> rowsWithin(int from, int to) const;
  // For each kind, the most rows of it that any span `spanHeight` high
  // reaches into, wherever it lies: how many widgets of each kind a view of
  // that height can ever need.
  std::vector<std::size_t> mostOfEachKindWithin(int spanHeight) const;

 private:
  void placeRows();

  std::vector<int> kinds_;
  std::vector<std::size_t> counts_;
  std::vector<int> heights_;
  std::vector<int> tops_{0};  // one more than the rows: the last is the total height
};

}  // namespace vandrelle
