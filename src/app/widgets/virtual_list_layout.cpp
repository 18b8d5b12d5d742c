#include "app/widgets/virtual_list_layout.h"

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <string>

namespace vandrelle {

void VirtualListLayout::setRows(std::vector<int> kinds, std::size_t kindCount) {
  counts_.assign(kindCount, 0);
  for (int kind : kinds) {
    if (kind < 0 || static_cast<std::size_t>(kind) >= kindCount)
      throw std::out_of_range("virtual list row of unknown kind " + std::to_string(kind));
    ++counts_[static_cast<std::size_t>(kind)];
  }
  kinds_ = std::move(kinds);
  heights_.resize(kindCount, 0);
  placeRows();
}

bool VirtualListLayout::setKindHeights(std::vector<int> heights) {
  heights.resize(counts_.size(), 0);
  if (heights == heights_) return false;
  heights_ = std::move(heights);
  placeRows();
  return true;
}

std::size_t VirtualListLayout::firstOf(int kind) const {
  return static_cast<std::size_t>(std::find(kinds_.begin(), kinds_.end(), kind) - kinds_.begin());
}

int VirtualListLayout::totalHeightWith(const std::vector<int>& heights) const {
  long long total = 0;
  for (std::size_t kind = 0; kind < counts_.size() && kind < heights.size(); ++kind)
    total += static_cast<long long>(counts_[kind]) * heights[kind];
  return static_cast<int>(std::min<long long>(total, std::numeric_limits<int>::max()));
}

void VirtualListLayout::placeRows() {
  tops_.resize(kinds_.size() + 1);
  tops_[0] = 0;
  for (std::size_t row = 0; row < kinds_.size(); ++row)
    tops_[row + 1] = tops_[row] + heights_[static_cast<std::size_t>(kinds_[row])];
}

std::pair<std::size_t, std::size_t> VirtualListLayout::rowsWithin(int from, int to) const {
  if (from >= to || kinds_.empty()) return {0, 0};
  // From the first row whose bottom lies below `from` to the first whose top
  // lies at or below `to`.
  const auto bottoms = tops_.begin() + 1;
  const std::size_t first = static_cast<std::size_t>(std::upper_bound(bottoms, tops_.end(), from) - bottoms);
  const std::size_t last = static_cast<std::size_t>(std::lower_bound(tops_.begin(), tops_.end() - 1, to) - tops_.begin());
  return first < last ? std::pair{first, last} : std::pair<std::size_t, std::size_t>{0, 0};
}

// The rows a span reaches most are those from a row whose last pixel it
// starts on down to where it ends, so trying each row as the first is enough;
// the end only moves down as the first does.
std::vector<std::size_t> VirtualListLayout::mostOfEachKindWithin(int spanHeight) const {
  std::vector<std::size_t> most(counts_.size(), 0);
  if (spanHeight <= 0) return most;
  std::vector<std::size_t> reached(counts_.size(), 0);
  std::size_t end = 0;
  for (std::size_t first = 0; first < kinds_.size(); ++first) {
    if (end < first) end = first;
    if (height(first) > 0) {
      const long long to = static_cast<long long>(tops_[first + 1]) - 1 + spanHeight;
      for (; end < kinds_.size() && tops_[end] < to; ++end) ++reached[static_cast<std::size_t>(kinds_[end])];
      for (std::size_t kind = 0; kind < most.size(); ++kind) most[kind] = std::max(most[kind], reached[kind]);
    }
    if (end > first) --reached[static_cast<std::size_t>(kinds_[first])];
  }
  return most;
}

}  // namespace vandrelle
