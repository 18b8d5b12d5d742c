// Built twice, each beside a lib/ folder that cannot start the application:
// one without the library at all and one whose library lacks the entry point.
// EXPECTED_LOADER_ERROR is a fragment of the loader's message for that case.
#include <gtest/gtest.h>

#include <string>

#include "embedding/view.h"
#include "tests/support/main_loop_pump.h"

namespace {

using vandrelle::testkit::pumpUntil;

void recordWarning(const gchar*, GLogLevelFlags, const gchar* message, gpointer data) {
  static_cast<std::string*>(data)->append(message);
}

TEST(VandrelleView, ShowsAndLogsTheLoadFailureAndStillEmitsFirstFrame) {
  gtk_init(nullptr, nullptr);
  std::string warnings;
  const guint handler = g_log_set_handler(nullptr, G_LOG_LEVEL_WARNING, recordWarning, &warnings);
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_default_size(GTK_WINDOW(window), 1280, 720);
  VandrelleProject* project = vandrelle_project_new();
  VandrelleView* view = vandrelle_view_new(project);
  g_object_unref(project);
  int firstFrames = 0;
  g_signal_connect_swapped(view, "first-frame", G_CALLBACK(+[](int* count) { ++*count; }), &firstFrames);
  gtk_widget_show(GTK_WIDGET(view));
  gtk_container_add(GTK_CONTAINER(window), GTK_WIDGET(view));
  gtk_widget_realize(GTK_WIDGET(view));

  ASSERT_TRUE(pumpUntil([&] { return firstFrames > 0; }));
  GtkWidget* page = gtk_bin_get_child(GTK_BIN(view));
  ASSERT_TRUE(GTK_IS_LABEL(page));
  const std::string text = gtk_label_get_text(GTK_LABEL(page));
  EXPECT_EQ(0u, text.find("Failed to load application library: ")) << text;
  EXPECT_NE(std::string::npos, text.find(EXPECTED_LOADER_ERROR)) << text;
  EXPECT_EQ(text, warnings);

  g_log_remove_handler(nullptr, handler);
  gtk_widget_destroy(window);
}

}  // namespace
