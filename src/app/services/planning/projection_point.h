#pragma once

namespace vandrelle {

// One yearly point of a net-worth projection.
struct ProjectionPoint {
  // Whole years from now; 0 is the start.
  int year = 0;
  // Projected net worth in the money of that year.
  double nominalValue = 0;
  // The nominal value in today's money: divided by the inflation up to that year.
  double realValue = 0;

  bool operator==(const ProjectionPoint&) const = default;
};

}  // namespace vandrelle
