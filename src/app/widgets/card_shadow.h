#pragma once

#include <gtkmm/widget.h>

#include <functional>

#include "app/widgets/drop_shadow.h"

namespace vandrelle {

// Paints a card's soft shadow under it from a kept mask (drop_shadow.h)
// instead of a CSS box-shadow, which GTK blurs again on every paint, and
// widens the card's drawing area by the shadow's reach, so that the shadow
// fades out inside it instead of ending in a straight edge. `shadow` is
// asked at every paint, so a shadow may follow the theme.
//
// Threads: main loop only.
void paintShadowUnder(Gtk::Widget& card, std::function<DropShadow()> shadow);

// Widens `widget`'s drawing area (its clip) to hold the whole of `shadow`
// under the rectangle `face` (in the same coordinates as its allocation).
// For widgets that paint a shadow themselves; call it after allocating.
void widenClipForShadow(Gtk::Widget& widget, const Gtk::Allocation& face, const DropShadow& shadow);

// The glass card's shadow of AppTheme::glassCard (black at 40 of 255, 8
// down, blur 24) under corners of `cornerRadius`.
DropShadow glassCardShadow(double cornerRadius);

}  // namespace vandrelle
