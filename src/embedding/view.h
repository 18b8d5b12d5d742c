#pragma once

#include <gtk/gtk.h>

#include "embedding/project.h"

// The widget in which the application library runs. Once realised, it loads
// the library (from an idle callback, so that plug-ins registered right after
// realising are in place) and calls its entry point with the project's
// arguments, itself as the root container and its messenger. It paints its
// background colour under its child and implements VandrellePluginRegistry.
//
// Signal "first-frame" (no arguments), emitted once: when the application's
// first root widget (or the load-failure page) has been attached and sized.
// The window is hidden until then, and GTK draws nothing in a hidden window,
// so the view lays its child out itself instead of waiting for a draw.
//
// Threads: main loop only.

#define VANDRELLE_TYPE_VIEW (vandrelle_view_get_type())
G_DECLARE_FINAL_TYPE(VandrelleView, vandrelle_view, VANDRELLE, VIEW, GtkBin)

// A new, floating view that keeps its own reference to `project`.
VandrelleView* vandrelle_view_new(VandrelleProject* project);

void vandrelle_view_set_background_color(VandrelleView* view, const GdkRGBA* color);
