/*
 * A GTK event box that draws the composition panel. It paints the pictures, then the asset ring in
 * the largest centred square, the smaller liability ring centred inside it, and the net total in
 * the middle. setItems hands sections to both ring painters and starts one shared transition whose
 * progress redraws. Pointer events map to a pair of touched indices (asset, liability), and
 * touched_ fires only when that pair changes. on_size_allocate widens the clip so pictures that
 * reach past the square still paint, limited to the card given as bounds.
 */
#include "app/widgets/charts/composition_rings_canvas.h"

#include "app/config/contrast.h"

#include <pangomm/layout.h>

#include <algorithm>
#include <cmath>

#include "app/widgets/theme_host.h"
#include "app/widgets/charts/chart_texts.h"
#include "app/widgets/charts/composition_pictures.h"

namespace vandrelle {
namespace {

constexpr int kMedium = 500;
constexpr int kExtraBold = 800;
constexpr double kCaptionSize = 11;
constexpr double kAmountSize = 20;
constexpr double kCentreGap = 2;

Glib::RefPtr<Pango::Layout> ringTextLayout(const Cairo::RefPtr<Cairo::Context>& cr, const std::string& text, double size,
                                       int weight) {
  auto layout = Pango::Layout::create(cr);
  Pango::FontDescription font("Inter");
  // Pango sizes are in Pango units; multiplying by PANGO_SCALE turns pixels into them, and an
  // absolute size is in device units rather than points.
  font.set_absolute_size(size * PANGO_SCALE);
  font.set_weight(static_cast<Pango::Weight>(weight));
  layout->set_font_description(font);
  layout->set_text(text);
  return layout;
}

void setColor(const Cairo::RefPtr<Cairo::Context>& cr, Color color) {
  cr->set_source_rgba(color.r(), color.g(), color.b(), color.a());
}

}  // namespace

CompositionRingsCanvas::CompositionRingsCanvas(Gtk::Widget& bounds)
    : Glib::ObjectBase("VandrelleCompositionRings"),
      bounds_(bounds),
      change_(*this, std::chrono::milliseconds(DonutPainter::kChangeMilliseconds), [this](double progress) {
        // One animation drives both rings, so they change in step.
        assets_.setProgress(progress);
        liabilities_.setProgress(progress);
        queue_draw();
      }) {
  // No window to draw in: the canvas paints into its card's, inside its
  // widened clip; an input-only window takes the pointer over its area.
  set_visible_window(false);
  add_events(Gdk::POINTER_MOTION_MASK | Gdk::BUTTON_PRESS_MASK | Gdk::BUTTON_RELEASE_MASK | Gdk::ENTER_NOTIFY_MASK |
             Gdk::LEAVE_NOTIFY_MASK);
  get_accessible()->set_role(Atk::ROLE_CHART);
  // Applied once now and again on every theme change, so the outside titles and the danger colour
  // follow the theme.
  auto followTheme = [this] {
    const AppThemeColors& colors = ThemeHost::instance().colors();
    assets_.setOutsideTitleColor(colors.textPrimary);
    liabilities_.setOutsideTitleColor(colors.textPrimary);
    danger_ = colors.danger;
    queue_draw();
  };
  followTheme();
  themeChanged_ = ThemeHost::instance().signalChanged().connect(followTheme);
  // A picture finishing its background read repaints the canvas, so it appears without other
  // input.
  picturesLoaded_ = CompositionPictureCache::instance().signalLoaded().connect([this] { queue_draw(); });
}

CompositionRingsCanvas::~CompositionRingsCanvas() {
  // Both signals belong to process-wide singletons, so they are cut here before the canvas goes
  // away.
  themeChanged_.disconnect();
  picturesLoaded_.disconnect();
}

void CompositionRingsCanvas::setItems(const CompositionItems& items, int touchedAsset, int touchedLiability,
                                  const std::string& symbol) {
  assets_.setSections(
      compositionRingSections(items.assets, items.assetTotal, touchedAsset, kAssetRingStyle, symbol));
  liabilities_.setSections(compositionRingSections(items.liabilities, items.liabilityTotal, touchedLiability,
                                                   kLiabilityRingStyle, symbol));
  // The symbol comes before the grouped net, so a negative net reads with the minus after the
  // symbol.
  centreAmount_ = symbol + groupedWholeText(items.net());
  netNegative_ = items.net() < 0;
  // Recording the pair here keeps touch from emitting again for the state just set.
  touchedNow_ = {touchedAsset, touchedLiability};
  // An unmapped canvas jumps to the end state, since no animation would be seen.
  if (get_mapped())
    change_.start();
  else
    change_.finish();
  queue_draw();
}

double CompositionRingsCanvas::assetSide() const {
  return std::min(get_allocated_width(), get_allocated_height());
}

void CompositionRingsCanvas::on_size_allocate(Gtk::Allocation& allocation) {
  Gtk::EventBox::on_size_allocate(allocation);
  // a is the side of the square the asset ring fills; each ring's hole scales with its own side.
  const double a = std::min(allocation.get_width(), allocation.get_height());
  assets_.setHoleRadius(kCompositionHoleFraction * a);
  liabilities_.setHoleRadius(kCompositionHoleFraction * liabilityRingSide(a));
  // The pictures' reach around the square, in the allocation's coordinates.
  const double squareLeft = allocation.get_x() + (allocation.get_width() - a) / 2;
  const double squareTop = allocation.get_y() + (allocation.get_height() - a) / 2;
  double left = allocation.get_x(), top = allocation.get_y();
  double right = left + allocation.get_width(), bottom = top + allocation.get_height();
  for (const auto& picture : kCompositionPictures) {
    // A rotated square reaches at most half its diagonal from its centre.
    const double reach = picture.side * a * std::sqrt(0.5);
    // Picture centre: its left or top edge plus half its side, in parts of a, measured from the
    // square's corner.
    const double cx = squareLeft + (picture.left + picture.side / 2) * a;
    const double cy = squareTop + (picture.top + picture.side / 2) * a;
    left = std::min(left, cx - reach);
    top = std::min(top, cy - reach);
    right = std::max(right, cx + reach);
    bottom = std::max(bottom, cy + reach);
  }
  // The origin is floored and the extent ceiled, so the clip covers every partly reached pixel.
  Gdk::Rectangle clip(static_cast<int>(std::floor(left)), static_cast<int>(std::floor(top)),
                      static_cast<int>(std::ceil(right - std::floor(left))),
                      static_cast<int>(std::ceil(bottom - std::floor(top))));
  // Bounded by the card, whose allocation shares these coordinates.
  Gdk::Rectangle card = bounds_.get_allocation();
  bool intersects = false;
  // intersects is false when the reach lies wholly outside the card; the clip is then left as the
  // base allocation set it.
  clip = clip.intersect(card, intersects);
  Gtk::Allocation own = get_clip();
  // Joining only widens, so the clip never shrinks below what GTK already set.
  if (intersects) own.join(clip);
  set_clip(own);
}

bool CompositionRingsCanvas::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  paint(cr);
  // Returning true stops later handlers from drawing over the canvas.
  return true;
}

void CompositionRingsCanvas::paint(const Cairo::RefPtr<Cairo::Context>& cr) const {
  const double width = get_allocated_width();
  const double height = get_allocated_height();
  const double a = std::min(width, height);
  const double left = (width - a) / 2;
  const double top = (height - a) / 2;
  // Pictures go first, so the rings paint over them where they overlap.
  paintPictures(cr, left, top, a);
  // A ring without sections still paints while changing, so the sections it had can animate out.
  if (!assets_.sections().empty() || assets_.changing()) {
    cr->save();
    cr->translate(left, top);
    assets_.paint(cr, a, a);
    cr->restore();
  }
  if (!liabilities_.sections().empty() || liabilities_.changing()) {
    // Both squares share the allocation's centre, so the liability ring sits inside the asset
    // ring's hole area.
    const double b = liabilityRingSide(a);
    cr->save();
    cr->translate((width - b) / 2, (height - b) / 2);
    liabilities_.paint(cr, b, b);
    cr->restore();
  }
  // The centre text comes last, on top of both rings.
  paintCentre(cr);
}

void CompositionRingsCanvas::paintPictures(const Cairo::RefPtr<Cairo::Context>& cr, double left, double top,
                                           double side) const {
  for (const auto& picture : kCompositionPictures) {
    // Asked on every draw: the first ask starts the read, and later asks return the surface once
    // it is loaded.
    const auto surface = CompositionPictureCache::instance().picture(picture.assetPath);
    // A null or empty surface is skipped, leaving the picture's place blank.
    if (!surface || surface->get_width() <= 0 || surface->get_height() <= 0) continue;
    const double size = picture.side * side;
    cr->save();
    cr->translate(left + (picture.left + picture.side / 2) * side, top + (picture.top + picture.side / 2) * side);
    cr->rotate(picture.rotation);
    // Scaling maps the surface's pixels onto size × size whatever the PNG's dimensions, and
    // offsetting the source by half its size turns it about its own centre.
    cr->scale(size / surface->get_width(), size / surface->get_height());
    cr->set_source(surface, -surface->get_width() / 2.0, -surface->get_height() / 2.0);
    cr->paint();
    cr->restore();
  }
}

void CompositionRingsCanvas::paintCentre(const Cairo::RefPtr<Cairo::Context>& cr) const {
  const AppThemeColors& colors = ThemeHost::instance().colors();
  const double width = get_allocated_width();
  const double height = get_allocated_height();
  const double b = liabilityRingSide(std::min(width, height));
  // room is the liability hole's diameter less 8 px, floored at 1 so the scale below stays
  // positive. Example: b = 216 gives 2 × 0.34 × 216 − 8 ≈ 138.9.
  const double room = std::max(1.0, 2 * kCompositionHoleFraction * b - 8);
  auto caption = ringTextLayout(cr, "Total", kCaptionSize, kMedium);
  auto amount = ringTextLayout(cr, centreAmount_, kAmountSize, kExtraBold);
  int captionWidth = 0, captionHeight = 0, amountWidth = 0, amountHeight = 0;
  caption->get_pixel_size(captionWidth, captionHeight);
  amount->get_pixel_size(amountWidth, amountHeight);
  // The amount only ever shrinks: 200 px of text in 138.9 px of room scales by about 0.69, while
  // narrower text keeps scale 1.
  const double scale = amountWidth > room ? room / amountWidth : 1.0;
  // The block's height uses the scaled amount, so caption and amount are centred together
  // vertically.
  const double total = captionHeight + kCentreGap + amountHeight * scale;
  const double top = (height - total) / 2;
  cr->save();
  setColor(cr, colors.textSecondary);
  cr->move_to((width - captionWidth) / 2, top);
  caption->show_in_cairo_context(cr);
  cr->restore();
  cr->save();
  // The translate puts the scaled amount's left edge so its scaled width is centred, placed just
  // below the caption and the gap.
  cr->translate((width - amountWidth * scale) / 2, top + captionHeight + kCentreGap);
  cr->scale(scale, scale);
  // Large and bold: 3:1 on the card, drawn deeper where the colour is lighter.
  setColor(cr, edgeStandingOut(centreColor(), colors.surface, colors.textPrimary));
  cr->move_to(0, 0);
  amount->show_in_cairo_context(cr);
  cr->restore();
}

std::pair<int, int> CompositionRingsCanvas::sectionsAt(double x, double y) const {
  const double width = get_allocated_width();
  const double height = get_allocated_height();
  const double a = std::min(width, height);
  const double b = liabilityRingSide(a);
  // The liability ring is tested first because it lies inside and on top; a hit there touches no
  // asset.
  const int liability = liabilities_.sectionAt(x - (width - b) / 2, y - (height - b) / 2, b, b);
  if (liability >= 0) return {-1, liability};
  // Otherwise the asset ring's index, -1 for a miss, with no liability touched.
  return {assets_.sectionAt(x - (width - a) / 2, y - (height - a) / 2, a, a), -1};
}

bool CompositionRingsCanvas::on_motion_notify_event(GdkEventMotion* event) {
  touchAt(event->x, event->y);
  return true;
}

bool CompositionRingsCanvas::on_button_press_event(GdkEventButton* event) {
  touchAt(event->x, event->y);
  return true;
}

// A release or leave clears both touches.
bool CompositionRingsCanvas::on_button_release_event(GdkEventButton*) {
  touch({-1, -1});
  return true;
}

bool CompositionRingsCanvas::on_enter_notify_event(GdkEventCrossing* event) {
  touchAt(event->x, event->y);
  return true;
}

bool CompositionRingsCanvas::on_leave_notify_event(GdkEventCrossing*) {
  touch({-1, -1});
  return true;
}

void CompositionRingsCanvas::touchAt(double x, double y) { touch(sectionsAt(x, y)); }

void CompositionRingsCanvas::touch(std::pair<int, int> indices) {
  // An equal pair is ignored, so motion within one section emits nothing.
  if (indices == touchedNow_) return;
  touchedNow_ = indices;
  touched_.emit(indices.first, indices.second);
}

}  // namespace vandrelle
