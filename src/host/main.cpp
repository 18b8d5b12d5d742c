/*
 * Runs the application over the command line and returns its exit status.
 */
#include "host/my_application.h"

int main(int argc, char** argv) {
  MyApplication* application = my_application_new();
  const int status = g_application_run(G_APPLICATION(application), argc, argv);
  g_object_unref(application);
  return status;
}
