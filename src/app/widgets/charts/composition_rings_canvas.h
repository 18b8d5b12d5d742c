#pragma once

#include <gtkmm/eventbox.h>
#include <sigc++/signal.h>

#include <string>

#include "app/widgets/charts/composition_items.h"
#include "app/widgets/charts/composition_rings.h"
#include "app/widgets/charts/donut_painter.h"
#include "app/widgets/frame_animator.h"

namespace vandrelle {

// The composition panel's drawing: in the a × a square centred in the
// canvas (a its shorter side) the four pictures, the asset ring filling the
// square, the liability ring in the b × b square (liabilityRingSide) and the
// centre total. The pictures reach past the square and past the canvas; the
// canvas widens its clip to them, bounded by `bounds` (the card), so they
// are drawn whole within the card.
//
// Touch: the pointer resting on a section (pressed, moving or hovering)
// touches it, the liability ring before the asset ring beneath it; leaving,
// lifting or no section touches none. Each ring's index is announced when
// it changes. Section changes move over 150 ms.
//
// Threads: main loop only.
class CompositionRingsCanvas : public Gtk::EventBox {
 public:
  explicit CompositionRingsCanvas(Gtk::Widget& bounds);
  ~CompositionRingsCanvas() override;

  // The items with the touched indices (-1 for none) and the currency symbol.
  void setItems(const CompositionItems& items, int touchedAsset, int touchedLiability, const std::string& symbol);

  double assetSide() const;
  double liabilitySide() const { return liabilityRingSide(assetSide()); }
  const DonutPainter& assetPainter() const { return assets_; }
  const DonutPainter& liabilityPainter() const { return liabilities_; }
  // The ring and section under (x, y) of the canvas: {asset, liability}.
  std::pair<int, int> sectionsAt(double x, double y) const;

  // The centre's amount text and its colour: the first asset colour, the
  // first liability colour (the theme's danger) when net is below 0.
  const std::string& centreAmount() const { return centreAmount_; }
  Color centreColor() const { return netNegative_ ? danger_ : compositionAssetColor(0); }

  sigc::signal<void(int asset, int liability)>& signalTouched() { return touched_; }
  // Paints everything onto `cr` as on_draw does (benchmarks, image tests).
  void paint(const Cairo::RefPtr<Cairo::Context>& cr) const;

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;
  void on_size_allocate(Gtk::Allocation& allocation) override;
  bool on_motion_notify_event(GdkEventMotion* event) override;
  bool on_button_press_event(GdkEventButton* event) override;
  bool on_button_release_event(GdkEventButton* event) override;
  bool on_enter_notify_event(GdkEventCrossing* event) override;
  bool on_leave_notify_event(GdkEventCrossing* event) override;

 private:
  void paintPictures(const Cairo::RefPtr<Cairo::Context>& cr, double left, double top, double side) const;
  void paintRing(const Cairo::RefPtr<Cairo::Context>& cr, const DonutPainter& painter, double side) const;
  void paintCentre(const Cairo::RefPtr<Cairo::Context>& cr) const;
  void touchAt(double x, double y);
  void touch(std::pair<int, int> indices);

  Gtk::Widget& bounds_;
  DonutPainter assets_;
  DonutPainter liabilities_;
  FrameAnimator change_;
  std::string centreAmount_;
  bool netNegative_ = false;
  Color danger_;
  std::pair<int, int> touchedNow_{-1, -1};
  sigc::connection themeChanged_;
  sigc::connection picturesLoaded_;
  sigc::signal<void(int, int)> touched_;
};

}  // namespace vandrelle
