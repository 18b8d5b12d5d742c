#include "app/widgets/drop_down_focus_name.h"

#include <gtk/gtk.h>

namespace vandrelle {
namespace {

// The button lies in a box of the drop-down's own; both are internal
// children, which only forall visits.
void nameInnerButton(GtkWidget* child, gpointer name) {
  if (GTK_IS_BUTTON(child)) {
    atk_object_set_name(gtk_widget_get_accessible(child), static_cast<const char*>(name));
  } else if (GTK_IS_CONTAINER(child)) {
    gtk_container_forall(GTK_CONTAINER(child), nameInnerButton, name);
  }
}

}  // namespace

void nameFocusedPartOf(Gtk::ComboBox& combo, const std::string& name) {
  gtk_container_forall(GTK_CONTAINER(combo.gobj()), nameInnerButton, const_cast<char*>(name.c_str()));
}

}  // namespace vandrelle
