#include "host/my_application.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/private_session_bus.h"
#include "tests/support/scoped_environment_variable.h"
#include "tests/support/temp_data_home.h"

namespace {

using vandrelle::testkit::PrivateSessionBus;
using vandrelle::testkit::ScopedEnvironmentVariable;
using vandrelle::testkit::TempDirectory;

// Only an X11 display whose window manager is named exactly "GNOME Shell" gets a header bar there.
// The match is case-sensitive, so "gnome shell" gets none, and neither do a null or empty name.
// When x11 is FALSE the result is TRUE whatever the name.
TEST(MyApplication, TitleRuleKeepsThePlainTitleOnlyForX11OutsideGnomeShell) {
  struct Case {
    gboolean x11;
    const char* windowManager;
    gboolean headerBar;
  };
  const Case cases[] = {
      {TRUE, "Mutter", FALSE},      {TRUE, "unknown", FALSE},     {TRUE, nullptr, FALSE},
      {TRUE, "", FALSE},            {TRUE, "GNOME Shell", TRUE},  {TRUE, "gnome shell", FALSE},
      {FALSE, nullptr, TRUE},       {FALSE, "Mutter", TRUE},      {FALSE, "GNOME Shell", TRUE},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.headerBar, my_application_wants_header_bar(c.x11, c.windowManager))
        << "x11=" << c.x11 << " window manager=" << (c.windowManager ? c.windowManager : "(none)");
  }
}

gboolean closeWindowsOnceRecorded(gpointer data) {
  auto* application = static_cast<MyApplication*>(data);
  if (!g_file_test(g_getenv("VANDRELLE_STAND_IN_RECORD"), G_FILE_TEST_EXISTS)) return G_SOURCE_CONTINUE;
  while (GList* windows = gtk_application_get_windows(GTK_APPLICATION(application))) {
    gtk_widget_destroy(GTK_WIDGET(windows->data));
  }
  return G_SOURCE_REMOVE;
}

// argc 0: not even the program name. The stand-in in lib/ beside this test
// program records what it is given.
TEST(MyApplication, ArgumentVectorWithoutProgramNameGivesTheApplicationAnEmptyList) {
  TempDirectory folder;
  const auto record = folder.path() / "record";
  ScopedEnvironmentVariable recordVariable("VANDRELLE_STAND_IN_RECORD", record.string());
  ScopedEnvironmentVariable noBus("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent");  // registers locally
  MyApplication* application = my_application_new();
  g_timeout_add(5, closeWindowsOnceRecorded, application);
  // Only the terminating null, matching argc 0 in the run below.
  char* noArguments[] = {nullptr};

  // The run must return 0 and leave a record file of zero bytes: an empty argument list writes no
  // entries at all.
  EXPECT_EQ(0, g_application_run(G_APPLICATION(application), 0, noArguments));
  ASSERT_TRUE(std::filesystem::exists(record));
  EXPECT_EQ(0u, std::filesystem::file_size(record));
  g_object_unref(application);
}

// Keeps only the last message and its level, but counts every one. The checks below therefore need
// count 1 to know that text is the only message.
struct LoggedMessage {
  std::string text;
  GLogLevelFlags level{};
  int count = 0;
};

void recordLog(const gchar*, GLogLevelFlags level, const gchar* message, gpointer data) {
  auto* logged = static_cast<LoggedMessage*>(data);
  logged->text = message;
  // Strips flag bits such as G_LOG_FLAG_FATAL, so the level can be compared directly with
  // G_LOG_LEVEL_WARNING.
  logged->level = static_cast<GLogLevelFlags>(level & G_LOG_LEVEL_MASK);
  ++logged->count;
}

// Another object already exported where the application exports its own on
// the session bus makes a real registration fail.
TEST(MyApplication, FailedRegistrationWarnsWithoutLogDomainExitsWithOneAndShowsNoWindow) {
  PrivateSessionBus bus;
  GDBusConnection* connection = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
  ASSERT_NE(nullptr, connection);
  // An interface with no methods is enough: the path only has to be taken on the connection.
  GDBusNodeInfo* node = g_dbus_node_info_new_for_xml("<node><interface name='org.gtk.Application'/></node>", nullptr);
  // Null vtable and user data: the object answers nothing, it just occupies the path the
  // application's own export needs.
  const guint squatter = g_dbus_connection_register_object(connection, "/app/vandrelle/Vandrelle",
                                                           node->interfaces[0], nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(0u, squatter);
  MyApplication* application = my_application_new();
  LoggedMessage logged;
  // Registered for the null domain with the fatal flag included, so a domainless warning is
  // recorded rather than aborting the test.
  const guint handler = g_log_set_handler(nullptr, static_cast<GLogLevelFlags>(G_LOG_LEVEL_MASK | G_LOG_FLAG_FATAL),
                                          recordLog, &logged);
  char program[] = "vandrelle";
  char* arguments[] = {program, nullptr};

  // A failed registration makes run return 1.
  EXPECT_EQ(1, g_application_run(G_APPLICATION(application), 1, arguments));
  // Removed before the checks, so nothing logged afterwards changes logged.
  g_log_remove_handler(nullptr, handler);
  EXPECT_EQ(1, logged.count);
  EXPECT_EQ(G_LOG_LEVEL_WARNING, logged.level);
  EXPECT_EQ(0u, logged.text.find("Failed to register: ")) << logged.text;
  EXPECT_NE(std::string::npos, logged.text.find("/app/vandrelle/Vandrelle")) << "the error's message is missing";
  // Neither the application nor GTK as a whole may have created any window.
  EXPECT_EQ(nullptr, gtk_application_get_windows(GTK_APPLICATION(application)));
  EXPECT_EQ(nullptr, gtk_window_list_toplevels());

  // The application is released before the squatting object is unregistered and the connection
  // dropped.
  g_object_unref(application);
  g_dbus_connection_unregister_object(connection, squatter);
  g_dbus_node_info_unref(node);
  g_object_unref(connection);
}

}  // namespace
