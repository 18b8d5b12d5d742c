#pragma once

#include <cairomm/context.h>

#include <string>
#include <vector>

#include "app/config/color.h"
#include "app/widgets/charts/line_chart_geometry.h"

namespace vandrelle {

// How the hover tooltip of a line chart looks.
struct LineTooltipLook {
  Color box;        // the raised surface
  Color text;       // the main text colour
  Color indicator;  // the vertical line and the dot (the line's colour)
  Color dotRing;    // around the dot, so it stands out of the line
  double textSize = 12;
  double maxTextWidth = 0;  // longer lines wrap; 0: no limit
};

// The hovered point of an under line: a dot in its line's colour.
struct TooltipDot {
  ChartPoint at;
  Color color;
};

// The box of a tooltip of `width` × `height` for a point at `anchor`:
// centred above it, below it when there is no room above, and moved
// sideways to stay inside the box from 0 to `boxWidth`.
struct TooltipBox {
  double x = 0;
  double y = 0;
  double width = 0;
  double height = 0;
};
TooltipBox tooltipBoxFor(ChartPoint anchor, double width, double height, const PlotArea& area, double boxWidth);

// Paints the hover indicator of a point at `anchor` (a thin vertical line
// over the plot's height and a dot on the point), the dots of the under
// lines' points, and a rounded box of centred bold lines above the highest
// of them.
//
// Threads: main loop only (painting); no GTK.
void paintLineTooltip(const Cairo::RefPtr<Cairo::Context>& cr, ChartPoint anchor, const PlotArea& area,
                      double boxWidth, const std::vector<std::string>& lines, const LineTooltipLook& look,
                      const std::vector<TooltipDot>& underDots = {});

}  // namespace vandrelle
