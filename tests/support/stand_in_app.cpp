// A stand-in for the application library, built into a test folder's lib/
// beside a test program or a copy of the host. It records what it was given
// and attaches a label; environment variables (test-only) shape the run:
//   VANDRELLE_STAND_IN_RECORD       file that receives the arguments, each followed by '\0'
//   VANDRELLE_STAND_IN_ATTACH_WHEN  attach the label only once this file exists ...
//   VANDRELLE_STAND_IN_WAITING      ... and create this file the first time the host's main loop
//                                   ran a poll that found it missing
//   VANDRELLE_STAND_IN_OPEN_URL     ask the URL launcher to open this link ...
//   VANDRELLE_STAND_IN_REPLY        ... and write its reply here ("<status> <value>")
//   VANDRELLE_STAND_IN_LINKS        file that receives a line "<method> <argument>" for each call on the
//                                   GTK application channel; the handler is set with the root, as the
//                                   application sets its link listener before its root view
#include <string>
#include <type_traits>

#include "embedding/app_entry_point.h"
#include "embedding/gtk_application_plugin.h"
#include "embedding/url_launcher_plugin.h"

namespace {

constexpr guint kAttachPollMs = 5;

void writeFile(const char* variable, const std::string& contents) {
  const char* path = g_getenv(variable);
  if (!path) return;
  GError* error = nullptr;
  if (!g_file_set_contents(path, contents.data(), static_cast<gssize>(contents.size()), &error)) {
    g_warning("Stand-in cannot write %s: %s", path, error->message);
    g_error_free(error);
  }
}

void recordArguments(int argc, char** argv) {
  std::string record;
  for (int i = 0; i < argc; ++i) record.append(argv[i]).push_back('\0');
  writeFile("VANDRELLE_STAND_IN_RECORD", record);
}

VandrelleReply recordLinkCall(const gchar* method, const gchar* argument, gpointer) {
  static std::string calls;
  calls.append(method).append(" ").append(argument ? argument : "").push_back('\n');
  writeFile("VANDRELLE_STAND_IN_LINKS", calls);
  return vandrelle_reply_success("true");
}

VandrelleMessenger* hostMessenger = nullptr;  // not owned; the view keeps it while the root exists

void attachRoot(GtkContainer* root) {
  if (g_getenv("VANDRELLE_STAND_IN_LINKS"))
    vandrelle_messenger_set_handler(hostMessenger, VANDRELLE_GTK_APPLICATION_CHANNEL, recordLinkCall, nullptr,
                                    nullptr);
  GtkWidget* label = gtk_label_new("Stand-in application");
  gtk_widget_set_name(label, "stand_in_root");
  gtk_widget_show(label);
  gtk_container_add(root, label);
}

gboolean attachWhenAllowed(gpointer data) {
  static bool toldWaiting = false;
  if (!g_file_test(g_getenv("VANDRELLE_STAND_IN_ATTACH_WHEN"), G_FILE_TEST_EXISTS)) {
    if (!toldWaiting) writeFile("VANDRELLE_STAND_IN_WAITING", "");
    toldWaiting = true;
    return G_SOURCE_CONTINUE;
  }
  attachRoot(GTK_CONTAINER(data));
  g_object_unref(data);
  return G_SOURCE_REMOVE;
}

void openUrl(VandrelleMessenger* messenger, const char* url) {
  VandrelleReply reply = vandrelle_messenger_invoke(messenger, VANDRELLE_URL_LAUNCHER_CHANNEL, "launch", url);
  writeFile("VANDRELLE_STAND_IN_REPLY", std::to_string(reply.status) + " " + (reply.value ? reply.value : ""));
  vandrelle_reply_clear(&reply);
}

}  // namespace

extern "C" __attribute__((visibility("default"))) void vandrelle_app_main(int argc, char** argv, GtkContainer* root,
                                                                          VandrelleMessenger* messenger) {
  recordArguments(argc, argv);
  hostMessenger = messenger;
  if (const char* url = g_getenv("VANDRELLE_STAND_IN_OPEN_URL")) openUrl(messenger, url);
  if (g_getenv("VANDRELLE_STAND_IN_ATTACH_WHEN")) {
    g_timeout_add(kAttachPollMs, attachWhenAllowed, g_object_ref(root));
  } else {
    attachRoot(root);
  }
}

static_assert(std::is_same_v<decltype(&vandrelle_app_main), VandrelleAppMain>);
