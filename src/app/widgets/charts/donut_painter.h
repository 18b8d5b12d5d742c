#pragma once

#include <cairomm/context.h>

#include <pangomm/layout.h>

#include <optional>
#include <vector>

#include "app/widgets/charts/donut_geometry.h"
#include "app/widgets/charts/donut_section.h"
#include "app/widgets/charts/donut_title_layout.h"

namespace vandrelle {

// Draws a donut of sections centred in a box: each section's ring, the
// constant gaps between them, and each title centred at its offset, moved
// where it would cross an edge or cover another title (donut_title_layout.h;
// a title moved off its ring takes the outside colour). The centre hole is
// left empty for the caller.
//
// A new list of sections is a change from what is shown: values, radii and
// title offsets move linearly, section by section (a section new to the list
// grows from nothing, one that left it shrinks away), as `setProgress` goes
// from 0 to 1; titles, colours and weights are the new ones at once. The
// caller drives the progress (a frame-clock animation over kChangeDuration).
// Hit tests answer for the new sections, so a section that is growing
// answers up to its new radius at once.
//
// Threads: main loop only (painting); no GTK.
class DonutPainter {
 public:
  static constexpr int kChangeMilliseconds = 150;

  void setHoleRadius(double radius) { holeRadius_ = radius; }
  // The colour of titles outside the ring, where the card is behind them
  // rather than the section (the theme's main text colour).
  void setOutsideTitleColor(Color color) { outsideTitleColor_ = color; }
  double holeRadius() const { return holeRadius_; }

  // Starts a change from the sections shown now to `sections`, at progress 0.
  void setSections(std::vector<DonutSection> sections);
  // How far the running change is, clamped to [0, 1]; 1 ends it.
  void setProgress(double progress);
  bool changing() const { return progress_ < 1; }

  // The sections set last, and those drawn now.
  const std::vector<DonutSection>& sections() const { return target_; }
  std::vector<DonutSection> shownSections() const;

  // The index of the section under (x, y) of a width × height box, or -1.
  int sectionAt(double x, double y, double width, double height) const;

  // Where the titles drawn now stand in a width × height box, one per shown
  // section (none for a section without a title); `cr` measures the texts.
  std::vector<std::optional<DonutTitleBox>> titleBoxes(const Cairo::RefPtr<Cairo::Context>& cr, double width,
                                                       double height) const;

  void paint(const Cairo::RefPtr<Cairo::Context>& cr, double width, double height) const;

 private:
  struct DonutTitles {
    std::vector<Glib::RefPtr<Pango::Layout>> layouts;
    std::vector<std::optional<DonutTitleBox>> boxes;
  };
  DonutTitles placeTitles(const Cairo::RefPtr<Cairo::Context>& cr, double width, double height,
                          const std::vector<DonutSection>& shown, const std::vector<DonutArc>& arcs) const;

  std::vector<DonutSection> from_;
  std::vector<DonutSection> target_;
  double progress_ = 1;
  double holeRadius_ = 40;
  Color outsideTitleColor_ = Color::fromRgb(0xFFFFFF);
};

}  // namespace vandrelle
