/*
 * Places donut titles one at a time so none covers another. Titles go in falling weight, each
 * tried at its wanted centre, then at growing steps out and in along the line from the box centre
 * through it, then at the nearest free point of a grid over the box. Every placed box joins a list
 * that later titles must keep clear of, so heavier titles never move for lighter ones.
 */
#include "app/widgets/charts/donut_title_layout.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace vandrelle {
namespace {

// Room left between two titles, so they never touch.
constexpr double kTitleClearance = 1;
// The box is searched on a grid of this share of a title's height.
constexpr double kGridShare = 0.5;

// The title of `wish` centred at (x, y), moved inside the box where it can be.
DonutTitleBox boxAt(const DonutTitleWish& wish, double x, double y, double boxWidth, double boxHeight) {
  // The upper clamp bound is kept at 0 or more because std::clamp needs low ≤ high: a title wider
  // or taller than the box is pinned to its left or top edge and overhangs the far one.
  return {std::clamp(x - wish.width / 2, 0.0, std::max(0.0, boxWidth - wish.width)),
          std::clamp(y - wish.height / 2, 0.0, std::max(0.0, boxHeight - wish.height)), wish.width, wish.height};
}

bool isFree(const DonutTitleBox& box, const std::vector<DonutTitleBox>& placed) {
  return std::none_of(placed.begin(), placed.end(), [&](const DonutTitleBox& other) { return box.overlaps(other); });
}

// Along the title's own radius: out one step, in one step, out two, ...
std::optional<DonutTitleBox> placeAlongRadius(const DonutTitleWish& wish, double boxWidth, double boxHeight,
                                              const std::vector<DonutTitleBox>& placed) {
  const double dx = wish.centreX - boxWidth / 2;
  const double dy = wish.centreY - boxHeight / 2;
  const double length = std::hypot(dx, dy);
  // A wish exactly at the box centre has no direction, so it is moved along y, negative side
  // first.
  const double ux = length > 0 ? dx / length : 0;
  const double uy = length > 0 ? dy / length : -1;
  const double step = std::max(1.0, wish.height * kGridShare);
  // Enough steps to cross the box diagonal: a 14-high title in a 300 × 200 box steps by 7, and
  // ceil(360.6 / 7) gives 52 steps each way.
  const int steps = static_cast<int>(std::ceil(std::hypot(boxWidth, boxHeight) / step));
  for (int k = 0; k <= steps; ++k) {
    for (int side : {1, -1}) {
      const double shift = side * k * step;
      const DonutTitleBox box = boxAt(wish, wish.centreX + ux * shift, wish.centreY + uy * shift, boxWidth, boxHeight);
      if (isFree(box, placed)) return box;
      // Shift 0 is tried once, not once per side.
      if (k == 0) break;
    }
  }
  return std::nullopt;
}

// The free place of the box nearest the wanted one, on a grid.
std::optional<DonutTitleBox> placeAnywhere(const DonutTitleWish& wish, double boxWidth, double boxHeight,
                                           const std::vector<DonutTitleBox>& placed) {
  const double step = std::max(1.0, wish.height * kGridShare);
  std::optional<DonutTitleBox> best;
  double bestDistance = 0;
  for (double top = 0; top + wish.height <= boxHeight; top += step) {
    for (double left = 0; left + wish.width <= boxWidth; left += step) {
      const DonutTitleBox box{left, top, wish.width, wish.height};
      const double distance = std::hypot(left + wish.width / 2 - wish.centreX, top + wish.height / 2 - wish.centreY);
      // Distance is compared first, so the overlap scan runs only for a closer point; with strict
      // <, a tie keeps the earlier point, top row first.
      if ((!best || distance < bestDistance) && isFree(box, placed)) {
        best = box;
        bestDistance = distance;
      }
    }
  }
  return best;
}

}  // namespace

bool DonutTitleBox::overlaps(const DonutTitleBox& other) const {
  // Boxes within kTitleClearance of each other count as overlapping: one ending at x = 50 and one
  // starting at 50.5 overlap.
  return left < other.right() + kTitleClearance && other.left < right() + kTitleClearance &&
         top < other.bottom() + kTitleClearance && other.top < bottom() + kTitleClearance;
}

std::vector<std::optional<DonutTitleBox>> layoutDonutTitles(const std::vector<DonutTitleWish>& wishes, double boxWidth,
                                                            double boxHeight) {
  std::vector<std::size_t> order(wishes.size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return wishes[a].weight > wishes[b].weight; });
  std::vector<std::optional<DonutTitleBox>> boxes(wishes.size());
  std::vector<DonutTitleBox> placed;
  for (std::size_t index : order) {
    const DonutTitleWish& wish = wishes[index];
    std::optional<DonutTitleBox> box = placeAlongRadius(wish, boxWidth, boxHeight, placed);
    if (!box) box = placeAnywhere(wish, boxWidth, boxHeight, placed);
    if (!box) continue;
    boxes[index] = box;
    placed.push_back(*box);
  }
  return boxes;
}

}  // namespace vandrelle
