#pragma once

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/label.h>

#include <string>

namespace vandrelle {

// The pieces the small centred dialogs share, so they read and answer alike.
//
// Threads: main loop only.

// A left-aligned, wrapping label of at most 36 characters a line, named and
// styled for the dialog's style sheet. Managed: its container owns it.
Gtk::Label& dialogLabel(const std::string& text, const char* name, const char* styleClass);

// A button named and styled for the style sheet, its text also its
// accessible name. Managed: its container owns it.
Gtk::Button& dialogButton(const std::string& text, const char* name, const char* styleClass);

// The row of a dialog's actions below its content, at its end: `cancel`
// then `confirm` (both managed). Managed: its container owns it.
Gtk::Box& dialogActions(Gtk::Button& cancel, Gtk::Button& confirm);

}  // namespace vandrelle
