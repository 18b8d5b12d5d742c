#include "host/my_application.h"

#include <gdk/gdkx.h>

#include "embedding/app_entry_point.h"
#include "embedding/view.h"
#include "host/generated_plugin_registrant.h"

// The name of the instance struct is the one G_DECLARE_FINAL_TYPE declares.
struct _MyApplication {
  GtkApplication parent_instance;
  char** entrypoint_arguments;  // owned; NULL before the command line is handled and after dispose
  GPtrArray* opened_links;      // owned GFiles of the links on the command line, until the first frame
};

G_DEFINE_TYPE(MyApplication, my_application, GTK_TYPE_APPLICATION)

namespace {

constexpr char kWindowTitle[] = "vandrelle";
constexpr int kWindowWidth = 1280;
constexpr int kWindowHeight = 720;
constexpr char kViewBackground[] = "#000000";

// The links go out once the application library has attached its root
// view: it starts listening for them before that.
void first_frame_cb(MyApplication* self, VandrelleView* view) {
  gtk_widget_show(gtk_widget_get_toplevel(GTK_WIDGET(view)));
  if (self->opened_links == nullptr) return;
  GPtrArray* links = g_steal_pointer(&self->opened_links);
  if (links->len > 0)
    g_application_open(G_APPLICATION(self), reinterpret_cast<GFile**>(links->pdata), static_cast<gint>(links->len),
                       "");
  g_ptr_array_unref(links);
}

// Every argument that is an absolute URI (a scheme, then ":"), such as the
// confirmation link a mail program opens the desktop entry with.
GPtrArray* linksAmong(gchar** arguments) {
  GPtrArray* links = g_ptr_array_new_with_free_func(g_object_unref);
  for (gchar** argument = arguments; *argument != nullptr; ++argument) {
    gchar* scheme = g_uri_parse_scheme(*argument);
    if (scheme != nullptr) g_ptr_array_add(links, g_file_new_for_uri(*argument));
    g_free(scheme);
  }
  return links;
}

void applyTitleRule(GtkWindow* window) {
  GdkScreen* screen = gtk_window_get_screen(window);
  const gboolean isX11 = screen != nullptr && GDK_IS_X11_SCREEN(screen);
  const gchar* windowManager = isX11 ? gdk_x11_screen_get_window_manager_name(screen) : nullptr;
  if (!my_application_wants_header_bar(isX11, windowManager)) {
    gtk_window_set_title(window, kWindowTitle);
    return;
  }
  GtkHeaderBar* headerBar = GTK_HEADER_BAR(gtk_header_bar_new());
  gtk_widget_show(GTK_WIDGET(headerBar));
  gtk_header_bar_set_title(headerBar, kWindowTitle);
  gtk_header_bar_set_show_close_button(headerBar, TRUE);
  gtk_window_set_titlebar(window, GTK_WIDGET(headerBar));
}

// Builds the window hidden; first_frame_cb shows it.
void my_application_activate(GApplication* application) {
  MyApplication* self = MY_APPLICATION(application);
  GtkWindow* window = GTK_WINDOW(gtk_application_window_new(GTK_APPLICATION(application)));
  applyTitleRule(window);
  gtk_window_set_default_size(window, kWindowWidth, kWindowHeight);

  VandrelleProject* project = vandrelle_project_new();
  vandrelle_project_set_entrypoint_arguments(project, self->entrypoint_arguments);
  VandrelleView* view = vandrelle_view_new(project);
  GdkRGBA background;
  gdk_rgba_parse(&background, kViewBackground);
  vandrelle_view_set_background_color(view, &background);
  gtk_widget_show(GTK_WIDGET(view));
  gtk_container_add(GTK_CONTAINER(window), GTK_WIDGET(view));
  g_signal_connect_swapped(view, "first-frame", G_CALLBACK(first_frame_cb), self);
  gtk_widget_realize(GTK_WIDGET(view));
  register_plugins(VANDRELLE_PLUGIN_REGISTRY(view));
  g_object_unref(project);
}

// Handles the whole command line here, so GLib parses no option and never
// emits "command-line": every argument belongs to the application library.
gboolean my_application_local_command_line(GApplication* application, gchar*** arguments, int* exit_status) {
  MyApplication* self = MY_APPLICATION(application);
  // A vector without even the program name (argc 0) has nothing to skip.
  gchar** afterProgramName = (*arguments)[0] != nullptr ? *arguments + 1 : *arguments;
  g_strfreev(self->entrypoint_arguments);
  self->entrypoint_arguments = g_strdupv(afterProgramName);
  g_clear_pointer(&self->opened_links, g_ptr_array_unref);
  self->opened_links = linksAmong(afterProgramName);

  GError* error = nullptr;
  if (!g_application_register(application, nullptr, &error)) {
    g_warning("Failed to register: %s", error->message);
    *exit_status = 1;
  } else {
    g_application_activate(application);
    *exit_status = 0;
  }
  g_clear_error(&error);
  return TRUE;
}

void my_application_dispose(GObject* object) {
  g_clear_pointer(&MY_APPLICATION(object)->entrypoint_arguments, g_strfreev);
  g_clear_pointer(&MY_APPLICATION(object)->opened_links, g_ptr_array_unref);
  G_OBJECT_CLASS(my_application_parent_class)->dispose(object);
}

}  // namespace

static void my_application_class_init(MyApplicationClass* klass) {
  G_APPLICATION_CLASS(klass)->activate = my_application_activate;
  G_APPLICATION_CLASS(klass)->local_command_line = my_application_local_command_line;
  G_OBJECT_CLASS(klass)->dispose = my_application_dispose;
}

static void my_application_init(MyApplication*) {}

MyApplication* my_application_new(void) {
  g_set_prgname(VANDRELLE_APPLICATION_ID);
  return MY_APPLICATION(g_object_new(MY_TYPE_APPLICATION, "application-id", VANDRELLE_APPLICATION_ID, "flags",
                                     G_APPLICATION_NON_UNIQUE | G_APPLICATION_HANDLES_OPEN, nullptr));
}

gboolean my_application_wants_header_bar(gboolean is_x11_screen, const gchar* window_manager_name) {
  return !is_x11_screen || g_strcmp0(window_manager_name, "GNOME Shell") == 0;
}
