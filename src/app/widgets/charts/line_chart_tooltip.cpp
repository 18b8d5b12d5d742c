/*
 * Paints the hover tooltip of a line chart from its arguments alone and keeps no state. First
 * comes a half-pixel vertical indicator over the plot's height. Then come the under lines' dots
 * and the main dot, each on a ring. Last, when there are lines of text, a rounded box is sized
 * from the Pango layout and placed by tooltipBoxFor above the highest dot. save/restore keeps the
 * context as the chart left it.
 */
#include "app/widgets/charts/line_chart_tooltip.h"

#include <pangomm/layout.h>

#include <algorithm>
#include <cmath>

#include "app/widgets/cairo_paint.h"
#include "platform/ui/cairo_shapes.h"

namespace vandrelle {
namespace {

constexpr double kPaddingX = 12;
constexpr double kPaddingY = 8;
constexpr double kLineTooltipRadius = 8;
constexpr double kLineTooltipGap = 10;  // between the box and the point
constexpr double kDotRadius = 4.5;
constexpr double kDotRing = 2;

// Lines are joined by newlines with none at the end.
std::string joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const auto& line : lines) text += (text.empty() ? "" : "\n") + line;
  return text;
}

// The ring is a larger filled disc under the dot: radius 4.5 plus a ring of 2 gives an outer
// radius of 6.5.
void paintDot(const Cairo::RefPtr<Cairo::Context>& cr, ChartPoint at, const Color& color, const Color& ring) {
  cr->arc(at.x, at.y, kDotRadius + kDotRing, 0, 2 * M_PI);
  setSource(cr, ring);
  cr->fill();
  cr->arc(at.x, at.y, kDotRadius, 0, 2 * M_PI);
  setSource(cr, color);
  cr->fill();
}

}  // namespace

TooltipBox tooltipBoxFor(ChartPoint anchor, double width, double height, const PlotArea& area, double boxWidth) {
  // By default the box's bottom sits kLineTooltipGap above the anchor. For an anchor at y 30 with
  // a box 40 high, that top is -20, so the box drops below the anchor but no lower than the plot's
  // bottom minus its height. An anchor at x 10 with a box 80 wide gives x -30, clamped to 0.
  TooltipBox box{anchor.x - width / 2, anchor.y - kLineTooltipGap - height, width, height};
  if (box.y < 0) box.y = std::min(anchor.y + kLineTooltipGap, area.bottom() - height);
  box.x = std::clamp(box.x, 0.0, std::max(0.0, boxWidth - width));
  return box;
}

void paintLineTooltip(const Cairo::RefPtr<Cairo::Context>& cr, ChartPoint anchor, const PlotArea& area,
                      double boxWidth, const std::vector<std::string>& lines, const LineTooltipLook& look,
                      const std::vector<TooltipDot>& underDots) {
  cr->save();
  const double x = std::floor(anchor.x) + 0.5;
  cr->set_line_width(1);
  cr->move_to(x, area.top);
  cr->line_to(x, area.bottom());
  setSource(cr, look.indicator.withOpacity(0.5));
  cr->stroke();
  // The smallest y is the highest dot. Anchoring the box there keeps it from covering any dot.
  ChartPoint highest = anchor;
  for (const TooltipDot& dot : underDots) {
    paintDot(cr, dot.at, dot.color, look.dotRing);
    if (dot.at.y < highest.y) highest = dot.at;
  }
  // The main dot is painted last, so it stays on top where an under line's point shares its place.
  paintDot(cr, anchor, look.indicator, look.dotRing);

  if (!lines.empty()) {
    auto layout = Pango::Layout::create(cr);
    Pango::FontDescription font("Inter");
    font.set_absolute_size(look.textSize * PANGO_SCALE);
    font.set_weight(Pango::WEIGHT_BOLD);
    layout->set_font_description(font);
    layout->set_alignment(Pango::ALIGN_CENTER);
    if (look.maxTextWidth > 0) {
      layout->set_width(static_cast<int>(look.maxTextWidth * PANGO_SCALE));
      layout->set_wrap(Pango::WRAP_WORD_CHAR);
    }
    layout->set_text(joined(lines));
    int textWidth = 0, textHeight = 0;
    layout->get_pixel_size(textWidth, textHeight);
    const TooltipBox box =
        tooltipBoxFor(highest, textWidth + 2 * kPaddingX, textHeight + 2 * kPaddingY, area, boxWidth);
    roundedRectangle(cr, box.x, box.y, box.width, box.height, kLineTooltipRadius);
    setSource(cr, look.box);
    cr->fill();
    // The layout's width becomes the measured text width, so centred lines line up inside the
    // box's padding.
    layout->set_width(textWidth * PANGO_SCALE);
    cr->move_to(box.x + kPaddingX, box.y + kPaddingY);
    setSource(cr, look.text);
    layout->show_in_cairo_context(cr);
  }
  cr->restore();
}

}  // namespace vandrelle
