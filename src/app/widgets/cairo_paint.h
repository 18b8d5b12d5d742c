#pragma once

#include <cairomm/context.h>
#include <pangomm/fontdescription.h>
#include <pangomm/layout.h>

#include "app/config/color.h"

namespace vandrelle {

// Small helpers shared by the widgets that draw themselves with Cairo and
// Pango.
//
// Threads: the thread that owns the context or layout (the main loop).

// Inter at `pixels` logical pixels and `weight`, for drawn text.
Pango::FontDescription interFont(int pixels, Pango::Weight weight = Pango::WEIGHT_NORMAL);

// A one-paragraph layout of `text` in `font`, in the Pango context that all
// drawn texts share (the screen's font options and resolution). A widget's
// own context looks up the widget's style each time one is made, often
// before the widget is placed where its style is final; drawn texts name
// their font themselves and need none of it.
Glib::RefPtr<Pango::Layout> drawnTextLayout(const Pango::FontDescription& font, const Glib::ustring& text = {});

// `color` as the context's source, its alpha scaled by `opacity`.
void setSource(const Cairo::RefPtr<Cairo::Context>& cr, Color color, double opacity = 1);

int pixelWidth(const Glib::RefPtr<Pango::Layout>& layout);
int pixelHeight(const Glib::RefPtr<Pango::Layout>& layout);
// The width a layout that may be cut or wrapped would take without its limit.
int naturalWidth(const Glib::RefPtr<Pango::Layout>& layout);

}  // namespace vandrelle
