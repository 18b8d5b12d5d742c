#pragma once

#include <vector>

#include "app/widgets/charts/donut_section.h"

namespace vandrelle {

// Where each section of a donut lies: sections run clockwise from 12 o'clock
// in list order, each sweeping its share of the total of the values above 0,
// from the hole's edge out to the hole plus its radius. Between two sections
// runs a gap of constant width (`kDonutGap`), so each section's side edges are
// parallel to the radius they border. A section narrower than
// `kNarrowestGapped` at the hole's edge (at its outer edge when there is no
// hole to speak of) has no room for gaps: it and its neighbours touch, so
// many small sections still close the ring. A single section is a whole
// ring.
//
// Angles are in radians, clockwise from 12 o'clock; distances from the
// centre. Pure functions.
//
// Threads: any.
inline constexpr double kDonutGap = 2;
inline constexpr double kNarrowestGapped = 3 * kDonutGap;

struct DonutArc {
  double start = 0;  // angle where the section begins
  double end = 0;    // start plus its sweep; equal to start for no section
  double inner = 0;  // hole radius
  double outer = 0;  // hole radius plus the section's radius
  bool wholeRing = false;
  bool gapBefore = false;  // a gap at the start edge, between it and the section before
  bool gapAfter = false;   // a gap at the end edge

  bool empty() const { return end <= start; }
  double middle() const { return (start + end) / 2; }
};

// One arc per section, in order. Sections whose value is not above 0 get an
// empty arc; when the total is not above 0 every arc is empty.
std::vector<DonutArc> donutArcs(const std::vector<DonutSection>& sections, double holeRadius);

// The index of the section under the point (dx, dy) from the centre (y down),
// or -1: in the hole, past a section's outer edge, in a gap or where there is
// no section.
int donutSectionAt(const std::vector<DonutArc>& arcs, double dx, double dy);

// The angle of (dx, dy) clockwise from 12 o'clock, in [0, 2π).
double clockwiseAngle(double dx, double dy);

}  // namespace vandrelle
