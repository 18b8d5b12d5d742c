#pragma once

#include <optional>
#include <vector>

namespace vandrelle {

// Where a donut's titles go so that none is drawn over another. Each title
// asks for a place (its centre, in a box of the donut's size) and has a size
// and a weight (a section's sweep: the widest sections keep their places).
// In order of weight, each title takes the first free place of: its wanted
// place, then steps of half its height out from and in towards the centre
// along its own radius, then the free place of the box nearest the wanted
// one. A place is free when the title lies inside the box and clear of every
// title placed before it. Only a title that finds no free place in the whole
// box is left out. Pure functions.
//
// Threads: any.
struct DonutTitleWish {
  double centreX = 0;
  double centreY = 0;
  double width = 0;
  double height = 0;
  double weight = 0;
};

struct DonutTitleBox {
  double left = 0;
  double top = 0;
  double width = 0;
  double height = 0;

  double right() const { return left + width; }
  double bottom() const { return top + height; }
  bool overlaps(const DonutTitleBox& other) const;
};

// One box per wish, in the wishes' order; none for a title left out.
std::vector<std::optional<DonutTitleBox>> layoutDonutTitles(const std::vector<DonutTitleWish>& wishes, double boxWidth,
                                                            double boxHeight);

}  // namespace vandrelle
