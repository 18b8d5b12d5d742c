#pragma once

#include <gtk/gtk.h>

// The desktop host's GTK application: non-unique, it hands every command-line
// argument after the program name to the application library untouched,
// builds the one window with the view that runs the library, and shows the
// window once the view reports its first frame. The arguments that are links
// (the desktop entry passes the link it is opened with) then also go to the
// application's "open", which the GTK application plug-in hands on to the
// library's link listener.
//
// Threads: main loop only.

#define MY_TYPE_APPLICATION (my_application_get_type())
G_DECLARE_FINAL_TYPE(MyApplication, my_application, MY, APPLICATION, GtkApplication)

// A new application (the caller owns the reference); sets the GLib program
// name to the application identifier first.
MyApplication* my_application_new(void);

// The title rule: a plain window title only on an X11 screen whose window
// manager is not "GNOME Shell" (a missing name counts as another name); a
// client-side header bar everywhere else, Wayland included.
gboolean my_application_wants_header_bar(gboolean is_x11_screen, const gchar* window_manager_name);
