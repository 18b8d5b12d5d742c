#pragma once

#include <glib-object.h>

// The runtime's project: what the view starts the application library with.
// Created with default settings; holds a copy of the entry-point arguments.
//
// Threads: main loop only. Reference-counted; the view keeps its own reference.

#define VANDRELLE_TYPE_PROJECT (vandrelle_project_get_type())
G_DECLARE_FINAL_TYPE(VandrelleProject, vandrelle_project, VANDRELLE, PROJECT, GObject)

VandrelleProject* vandrelle_project_new(void);

// Copies `arguments` (a NULL-terminated vector; NULL counts as empty).
void vandrelle_project_set_entrypoint_arguments(VandrelleProject* project, char** arguments);

// The copied arguments; an empty vector, never NULL, when none were set.
char** vandrelle_project_get_entrypoint_arguments(VandrelleProject* project);
