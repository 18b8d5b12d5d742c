/*
 * Keeps the project's entry-point arguments as an owned, NULL-terminated copy: init starts with an
 * empty vector, setting frees the old copy and duplicates the new one, and finalize frees it, so
 * the getter never returns NULL.
 */
#include "embedding/project.h"

// The name of the instance struct is the one G_DECLARE_FINAL_TYPE declares.
struct _VandrelleProject {
  GObject parent_instance;
  char** entrypoint_arguments;  // owned, never NULL
};

G_DEFINE_TYPE(VandrelleProject, vandrelle_project, G_TYPE_OBJECT)

namespace {

// The single NULL entry is the empty vector copied when no arguments are given; g_strdupv only
// reads it, so the const_cast never leads to a write.
char* const kNoArguments[] = {nullptr};

void vandrelle_project_finalize(GObject* object) {
  g_strfreev(VANDRELLE_PROJECT(object)->entrypoint_arguments);
  G_OBJECT_CLASS(vandrelle_project_parent_class)->finalize(object);
}

}  // namespace

static void vandrelle_project_class_init(VandrelleProjectClass* klass) {
  G_OBJECT_CLASS(klass)->finalize = vandrelle_project_finalize;
}

static void vandrelle_project_init(VandrelleProject* self) {
  self->entrypoint_arguments = g_strdupv(const_cast<char**>(kNoArguments));
}

VandrelleProject* vandrelle_project_new(void) {
  return VANDRELLE_PROJECT(g_object_new(VANDRELLE_TYPE_PROJECT, nullptr));
}

void vandrelle_project_set_entrypoint_arguments(VandrelleProject* project, char** arguments) {
  g_strfreev(project->entrypoint_arguments);
  project->entrypoint_arguments = g_strdupv(arguments ? arguments : const_cast<char**>(kNoArguments));
}

char** vandrelle_project_get_entrypoint_arguments(VandrelleProject* project) {
  return project->entrypoint_arguments;
}
