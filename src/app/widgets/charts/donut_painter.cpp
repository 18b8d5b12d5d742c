#include "app/widgets/charts/donut_painter.h"

#include <pangomm/layout.h>

#include "app/config/contrast.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vandrelle {
namespace {

// White, or the dark theme's page colour where white reads under 4.5:1 on
// the section and the dark ink reads better.
Color titleInkOn(Color section) {
  const Color white = Color::fromRgb(0xFFFFFF), dark = Color::fromRgb(0x1E1A16);
  const double onWhite = contrastRatio(white, section);
  return onWhite >= 4.5 || onWhite >= contrastRatio(dark, section) ? white : dark;
}


constexpr double kQuarterTurn = std::numbers::pi / 2;

double interpolate(double a, double b, double t) { return a + (b - a) * t; }

// Cairo's angles start at 3 o'clock; ours at 12.
double cairoAngle(double clockwise) { return clockwise - kQuarterTurn; }

void pointAt(const Cairo::RefPtr<Cairo::Context>& cr, double cx, double cy, double angle, double distance,
             bool lineTo) {
  const double x = cx + distance * std::sin(angle);
  const double y = cy - distance * std::cos(angle);
  if (lineTo) {
    cr->line_to(x, y);
  } else {
    cr->move_to(x, y);
  }
}

// The outline of one section with each side edge that borders a gap set
// back by half the gap, parallel to the bordering radius. A sweep too narrow
// for the hole's edge ends in a point where the two edges meet; one too
// narrow for the outer edge draws nothing.
bool sectionPath(const Cairo::RefPtr<Cairo::Context>& cr, double cx, double cy, const DonutArc& arc) {
  if (arc.wholeRing) {
    cr->arc(cx, cy, arc.outer, 0, 2 * std::numbers::pi);
    cr->close_path();
    if (arc.inner > 0) {
      cr->move_to(cx + arc.inner, cy);
      cr->arc_negative(cx, cy, arc.inner, 0, -2 * std::numbers::pi);
      cr->close_path();
    }
    return true;
  }
  const double halfGap = kDonutGap / 2;
  // The angle by which an edge is set back at a distance from the centre.
  const auto setBack = [&](bool gap, double distance) { return gap ? std::asin(halfGap / distance) : 0.0; };
  if ((arc.gapBefore || arc.gapAfter) && arc.outer <= halfGap) return false;
  const double outerStart = arc.start + setBack(arc.gapBefore, arc.outer);
  const double outerEnd = arc.end - setBack(arc.gapAfter, arc.outer);
  if (outerEnd <= outerStart) return false;
  const bool bothGaps = arc.gapBefore && arc.gapAfter;
  const double halfSweep = (arc.end - arc.start) / 2;
  const bool innerRoom = arc.inner > halfGap || (!arc.gapBefore && !arc.gapAfter && arc.inner > 0);
  const double innerStart = innerRoom ? arc.start + setBack(arc.gapBefore, arc.inner) : 0;
  const double innerEnd = innerRoom ? arc.end - setBack(arc.gapAfter, arc.inner) : 0;
  const bool innerEdge = innerRoom && innerEnd > innerStart;
  if (!innerEdge && bothGaps && halfGap / std::sin(halfSweep) >= arc.outer) return false;

  pointAt(cr, cx, cy, outerStart, arc.outer, false);
  cr->arc(cx, cy, arc.outer, cairoAngle(outerStart), cairoAngle(outerEnd));
  if (innerEdge) {
    pointAt(cr, cx, cy, innerEnd, arc.inner, true);
    cr->arc_negative(cx, cy, arc.inner, cairoAngle(innerEnd), cairoAngle(innerStart));
  } else {
    // Where the two edges meet: on the middle radius when both are set back,
    // else at the centre.
    pointAt(cr, cx, cy, arc.middle(), bothGaps ? halfGap / std::sin(halfSweep) : 0, true);
  }
  cr->close_path();
  return true;
}

Glib::RefPtr<Pango::Layout> titleLayout(const Cairo::RefPtr<Cairo::Context>& cr, const DonutSection& section) {
  auto layout = Pango::Layout::create(cr);
  Pango::FontDescription font("Inter");
  font.set_absolute_size(section.titleSize * PANGO_SCALE);
  font.set_weight(static_cast<Pango::Weight>(section.titleWeight));
  layout->set_font_description(font);
  layout->set_text(section.title);
  return layout;
}

// Where a title would be centred: at its offset across the ring, on the
// section's middle (at 12 o'clock for a whole ring).
DonutTitleWish titleWish(double boxWidth, double boxHeight, const DonutArc& arc, const DonutSection& section,
                         int width, int height) {
  const double distance = arc.inner + section.titleOffset * (arc.outer - arc.inner);
  const double angle = arc.wholeRing ? 0 : arc.middle();
  return {boxWidth / 2 + distance * std::sin(angle), boxHeight / 2 - distance * std::cos(angle),
          static_cast<double>(width), static_cast<double>(height), arc.end - arc.start};
}

}  // namespace

void DonutPainter::setSections(std::vector<DonutSection> sections) {
  from_ = shownSections();
  target_ = std::move(sections);
  progress_ = 0;
}

void DonutPainter::setProgress(double progress) { progress_ = std::clamp(progress, 0.0, 1.0); }

std::vector<DonutSection> DonutPainter::shownSections() const {
  if (!changing()) return target_;
  const std::size_t count = std::max(from_.size(), target_.size());
  std::vector<DonutSection> shown;
  shown.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    const DonutSection* before = i < from_.size() ? &from_[i] : nullptr;
    const DonutSection* after = i < target_.size() ? &target_[i] : nullptr;
    // A section that leaves keeps its look while it shrinks away, untitled.
    DonutSection now = after ? *after : DonutSection{.color = before->color, .radius = before->radius};
    const DonutSection& start = before ? *before : now;
    now.value = interpolate(before ? before->value : 0, after ? after->value : 0, progress_);
    now.radius = interpolate(start.radius, now.radius, progress_);
    now.titleOffset = interpolate(start.titleOffset, now.titleOffset, progress_);
    shown.push_back(std::move(now));
  }
  return shown;
}

DonutPainter::DonutTitles DonutPainter::placeTitles(const Cairo::RefPtr<Cairo::Context>& cr, double width,
                                                   double height, const std::vector<DonutSection>& shown,
                                                   const std::vector<DonutArc>& arcs) const {
  DonutTitles titles;
  titles.layouts.resize(shown.size());
  std::vector<DonutTitleWish> wishes;
  std::vector<std::size_t> owners;
  for (std::size_t i = 0; i < shown.size(); ++i) {
    if (arcs[i].empty() || shown[i].title.empty()) continue;
    titles.layouts[i] = titleLayout(cr, shown[i]);
    int textWidth = 0, textHeight = 0;
    titles.layouts[i]->get_pixel_size(textWidth, textHeight);
    wishes.push_back(titleWish(width, height, arcs[i], shown[i], textWidth, textHeight));
    owners.push_back(i);
  }
  const auto placed = layoutDonutTitles(wishes, width, height);
  titles.boxes.resize(shown.size());
  for (std::size_t k = 0; k < owners.size(); ++k) titles.boxes[owners[k]] = placed[k];
  return titles;
}

std::vector<std::optional<DonutTitleBox>> DonutPainter::titleBoxes(const Cairo::RefPtr<Cairo::Context>& cr,
                                                                  double width, double height) const {
  const auto shown = shownSections();
  return placeTitles(cr, width, height, shown, donutArcs(shown, holeRadius_)).boxes;
}

int DonutPainter::sectionAt(double x, double y, double width, double height) const {
  return donutSectionAt(donutArcs(target_, holeRadius_), x - width / 2, y - height / 2);
}

void DonutPainter::paint(const Cairo::RefPtr<Cairo::Context>& cr, double width, double height) const {
  const auto shown = shownSections();
  const auto arcs = donutArcs(shown, holeRadius_);
  const double cx = width / 2;
  const double cy = height / 2;
  cr->save();
  cr->set_fill_rule(Cairo::FILL_RULE_EVEN_ODD);
  for (std::size_t i = 0; i < arcs.size(); ++i) {
    if (arcs[i].empty()) continue;
    cr->begin_new_path();
    if (!sectionPath(cr, cx, cy, arcs[i])) continue;
    const Color& color = shown[i].color;
    cr->set_source_rgba(color.r(), color.g(), color.b(), color.a());
    cr->fill();
  }
  const DonutTitles titles = placeTitles(cr, width, height, shown, arcs);
  for (std::size_t i = 0; i < titles.boxes.size(); ++i) {
    if (!titles.boxes[i]) continue;
    const DonutTitleBox& box = *titles.boxes[i];
    // A title inside its ring is white on its section, or dark where white
    // would not stand out from it; one moved off it stands on the card and
    // takes the outside colour.
    const double distance = std::hypot(box.left + box.width / 2 - cx, box.top + box.height / 2 - cy);
    const bool onRing = distance >= arcs[i].inner && distance <= arcs[i].outer;
    const bool outside = shown[i].titleOffset > 1 || !onRing;
    const Color color = outside ? outsideTitleColor_ : titleInkOn(shown[i].color);
    cr->begin_new_path();
    cr->set_source_rgba(color.r(), color.g(), color.b(), color.a());
    cr->move_to(box.left, box.top);
    titles.layouts[i]->show_in_cairo_context(cr);
  }
  cr->restore();
}

}  // namespace vandrelle
