/*
 * Defines a GObject accessible type that subclasses GtkWidgetAccessible and exposes a
 * DonutCanvas's section AtkObjects as its children. The child count and each child lookup go back
 * through the GTK widget to the canvas on every call, so they always follow the list that
 * setSectionNames last stored. The accessible keeps no state of its own, and initialize gives it
 * the chart role.
 */
#include "app/widgets/charts/donut_accessible.h"

#include <gtk/gtk.h>
#include <gtk/gtk-a11y.h>

#include "app/widgets/charts/donut_canvas.h"

namespace vandrelle {
namespace {

struct DonutAccessible {
  GtkWidgetAccessible parent;
};

struct DonutAccessibleClass {
  GtkWidgetAccessibleClass parentClass;
};

DonutCanvas* canvasOf(AtkObject* accessible) {
  GtkWidget* widget = gtk_accessible_get_widget(GTK_ACCESSIBLE(accessible));
  // The dynamic_cast yields null for a widget that is not a DonutCanvas, so such a widget reports
  // zero children.
  return widget ? dynamic_cast<DonutCanvas*>(Glib::wrap(widget)) : nullptr;
}

gint childCount(AtkObject* accessible) {
  DonutCanvas* canvas = canvasOf(accessible);
  return canvas ? static_cast<gint>(canvas->sectionAccessibles().size()) : 0;
}

AtkObject* refChild(AtkObject* accessible, gint index) {
  DonutCanvas* canvas = canvasOf(accessible);
  if (!canvas || index < 0 || index >= static_cast<gint>(canvas->sectionAccessibles().size())) return nullptr;
  // ref_child hands back a new reference, which the caller releases; the canvas keeps its own.
  return ATK_OBJECT(g_object_ref(canvas->sectionAccessibles()[static_cast<std::size_t>(index)]));
}

void initialize(AtkObject* accessible, gpointer data);

G_DEFINE_TYPE(DonutAccessible, donut_accessible, GTK_TYPE_WIDGET_ACCESSIBLE)

void donut_accessible_class_init(DonutAccessibleClass* type) {
  AtkObjectClass* atkClass = ATK_OBJECT_CLASS(type);
  atkClass->get_n_children = childCount;
  atkClass->ref_child = refChild;
  atkClass->initialize = initialize;
}

void donut_accessible_init(DonutAccessible*) {}

void initialize(AtkObject* accessible, gpointer data) {
  // The parent's setup runs first, so the role set here is not overwritten by it.
  ATK_OBJECT_CLASS(donut_accessible_parent_class)->initialize(accessible, data);
  atk_object_set_role(accessible, ATK_ROLE_CHART);
}

}  // namespace

GType donutAccessibleType() { return donut_accessible_get_type(); }

}  // namespace vandrelle
