/*
 * GTK tests of the embedding view. The fixture makes a project and a hidden 1280×720 window.
 * addView puts a view into that window, and startView also realizes it, which loads the
 * application library found in lib/. That library writes the arguments it was given, each ending
 * in a NUL byte, into the file named by VANDRELLE_STAND_IN_RECORD. When
 * VANDRELLE_STAND_IN_ATTACH_WHEN is set, it waits for that file before it attaches its root.
 * Further tests cover background painting, Tab focus, registrars sharing one messenger, the URL
 * launcher's refusals and links that the GtkApplication plugin passes on.
 */
#include "embedding/view.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "embedding/gtk_application_plugin.h"
#include "embedding/plugin_registry.h"
#include "embedding/url_launcher_plugin.h"
#include "tests/support/main_loop_pump.h"
#include "tests/support/real_input.h"
#include "tests/support/screen_test.h"
#include "tests/support/scoped_environment_variable.h"
#include "tests/support/temp_data_home.h"

namespace {

using vandrelle::testkit::pumpPending;
using vandrelle::testkit::pumpUntil;
using vandrelle::testkit::ScopedEnvironmentVariable;
using vandrelle::testkit::TempDirectory;

// Splits the record at its NUL bytes, so "x\0--y z\0" gives {"x", "--y z"}. A missing file yields
// {"<no record>"}, which makes a failed comparison readable.
std::vector<std::string> readRecord(const std::filesystem::path& path) {
  gchar* contents = nullptr;
  gsize length = 0;
  if (!g_file_get_contents(path.c_str(), &contents, &length, nullptr)) return {"<no record>"};
  std::vector<std::string> entries;
  for (gsize start = 0; start < length;) {
    // Building the string from a char pointer stops at the next NUL, which ends the entry.
    const std::string entry(contents + start);
    entries.push_back(entry);
    // Steps past the entry and its terminating NUL.
    start += entry.size() + 1;
  }
  g_free(contents);
  return entries;
}

// Whether the shown `window` has drawn at least one frame.
std::string takeValue(VandrelleReply reply) {
  // Copies the value out before clearing the reply; a null value becomes "".
  std::string value = reply.value ? reply.value : "";
  vandrelle_reply_clear(&reply);
  return value;
}

// A hidden 1280x720 window holding a view on the stand-in application that
// lies in lib/ beside this test program.
class VandrelleViewTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { gtk_init(nullptr, nullptr); }

  void SetUp() override {
    project_ = vandrelle_project_new();
    window_ = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_default_size(GTK_WINDOW(window_), 1280, 720);
  }

  // window_ is null when a test has already destroyed the window itself; destroying the window
  // destroys the view inside it as well.
  void TearDown() override {
    if (window_) gtk_widget_destroy(window_);
    g_object_unref(project_);
  }

  VandrelleView* addView() {
    view_ = vandrelle_view_new(project_);
    gtk_widget_show(GTK_WIDGET(view_));
    gtk_container_add(GTK_CONTAINER(window_), GTK_WIDGET(view_));
    g_signal_connect_swapped(view_, "first-frame", G_CALLBACK(+[](int* count) { ++*count; }), &firstFrames_);
    return view_;
  }

  // Realizing is what loads the library; see DoesNotLoadTheLibraryBeforeItIsRealised.
  void startView() {
    addView();
    gtk_widget_realize(GTK_WIDGET(view_));
  }

  GtkWidget* root() const { return gtk_bin_get_child(GTK_BIN(view_)); }
  std::filesystem::path recordPath() const { return folder_.path() / "record"; }

  TempDirectory folder_;
  // Members are initialised in declaration order, so folder_ exists before recordPath() is read
  // here.
  ScopedEnvironmentVariable record_{"VANDRELLE_STAND_IN_RECORD", recordPath().string()};
  // nullopt unsets the variable, so the library attaches without waiting unless a test sets a
  // gate.
  ScopedEnvironmentVariable noGate_{"VANDRELLE_STAND_IN_ATTACH_WHEN", std::nullopt};
  VandrelleProject* project_ = nullptr;
  GtkWidget* window_ = nullptr;
  VandrelleView* view_ = nullptr;
  int firstFrames_ = 0;
};

TEST_F(VandrelleViewTest, StartsTheApplicationWithTheProjectArguments) {
  // "--gtk-debug=all" checks that even GTK options reach the application unchanged.
  char** arguments = g_strsplit("x|--y z|--gtk-debug=all", "|", -1);
  vandrelle_project_set_entrypoint_arguments(project_, arguments);
  g_strfreev(arguments);
  startView();

  ASSERT_TRUE(pumpUntil([&] { return std::filesystem::exists(recordPath()); }));
  EXPECT_EQ((std::vector<std::string>{"x", "--y z", "--gtk-debug=all"}), readRecord(recordPath()));
  ASSERT_NE(nullptr, root());
  EXPECT_STREQ("stand_in_root", gtk_widget_get_name(root()));
}

TEST_F(VandrelleViewTest, DoesNotLoadTheLibraryBeforeItIsRealised) {
  addView();
  // After every pending event has run, nothing may have loaded, because the view was never
  // realized.
  ASSERT_TRUE(pumpPending());
  EXPECT_FALSE(std::filesystem::exists(recordPath()));
  EXPECT_EQ(nullptr, root());
}

TEST_F(VandrelleViewTest, EmitsFirstFrameOnceTheRootIsAttachedAndSized) {
  const auto gate = folder_.path() / "attach";
  // Set before startView so the library sees it. It overrides the fixture's unset value until this
  // test ends.
  ScopedEnvironmentVariable gateVariable("VANDRELLE_STAND_IN_ATTACH_WHEN", gate.string());
  startView();
  ASSERT_TRUE(pumpUntil([&] { return std::filesystem::exists(recordPath()); }));
  // Runs pending events after the library started, to prove first-frame still waits for the gate.
  ASSERT_TRUE(pumpPending());
  EXPECT_EQ(0, firstFrames_) << "first frame before the application attached its root";

  // Creating the gate file lets the library attach its root.
  std::ofstream(gate).put('\n');
  ASSERT_TRUE(pumpUntil([&] { return firstFrames_ > 0; }));
  ASSERT_NE(nullptr, root());
  // The root gets the window's default size even though the window was never shown.
  EXPECT_EQ(1280, gtk_widget_get_allocated_width(root()));
  EXPECT_EQ(720, gtk_widget_get_allocated_height(root()));
  EXPECT_FALSE(gtk_widget_get_visible(window_)) << "the view never shows the window itself";

  // The first frame may be the clock's frame 0, so wait for the draw itself.
  bool drawn = false;
  const gulong handler = g_signal_connect(window_, "draw", G_CALLBACK(+[](GtkWidget*, cairo_t*, gpointer flag) {
                                            *static_cast<bool*>(flag) = true;
                                            return FALSE;
                                          }), &drawn);
  // Showing the window makes it draw. Once it has drawn, the count must still be 1, so first-frame
  // fires only once.
  gtk_widget_show(window_);
  ASSERT_TRUE(pumpUntil([&] { return drawn; }));
  g_signal_handler_disconnect(window_, handler);
  ASSERT_TRUE(pumpPending());
  EXPECT_EQ(1, firstFrames_);
}

TEST_F(VandrelleViewTest, PaintsItsBackgroundColourUnderItsChild) {
  startView();
  GdkRGBA colour;
  gdk_rgba_parse(&colour, "#336699");
  vandrelle_view_set_background_color(view_, &colour);
  ASSERT_TRUE(pumpUntil([&] { return firstFrames_ > 0; }));
  gtk_widget_show(window_);  // GTK draws only what is mapped
  ASSERT_TRUE(pumpUntil([&] { return gtk_widget_get_mapped(GTK_WIDGET(view_)); }));

  // An offscreen surface of the window's size, drawn into directly.
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1280, 720);
  cairo_t* cr = cairo_create(surface);
  gtk_widget_draw(GTK_WIDGET(view_), cr);
  cairo_destroy(cr);
  // Flush before reading the pixel memory directly.
  cairo_surface_flush(surface);
  const auto* corner = reinterpret_cast<const guint32*>(cairo_image_surface_get_data(surface));
  // ARGB32 pixels are native 32-bit words with alpha in the top byte, so opaque #336699 reads as
  // 0xFF336699 in the top-left pixel.
  EXPECT_EQ(0xFF336699u, *corner);
  cairo_surface_destroy(surface);
}

// The view holds the whole application: Tab, pressed through the X server,
// must walk the application's fields rather than stop on the view itself.
TEST_F(VandrelleViewTest, TabWalksTheFieldsInsideTheView) {
  // Needed because Glib::wrap and the key helpers below use gtkmm.
  vandrelle::testkit::initGtkForTests();  // the key helpers take gtkmm windows
  addView();
  GtkWidget* column = gtk_box_new(GTK_ORIENTATION_VERTICAL, 8);
  GtkWidget* first = gtk_entry_new();
  GtkWidget* second = gtk_entry_new();
  gtk_box_pack_start(GTK_BOX(column), first, FALSE, FALSE, 0);
  gtk_box_pack_start(GTK_BOX(column), second, FALSE, FALSE, 0);
  // The two entries stand in the view the way the application's fields would.
  gtk_container_add(GTK_CONTAINER(view_), column);
  gtk_widget_show_all(window_);
  ASSERT_TRUE(pumpUntil([&] { return gtk_widget_get_mapped(second); }));
  Gtk::Window& window = *Glib::wrap(GTK_WINDOW(window_));
  gtk_widget_grab_focus(first);
  // A real key press through the X server, so focus moves by GTK's own key handling.
  vandrelle::testkit::pressKeyThroughX(window, GDK_KEY_Tab);
  // Waits up to 3 seconds; on failure the message names the type of the focused widget.
  EXPECT_TRUE(pumpUntil([&] { return gtk_widget_has_focus(second); }, std::chrono::seconds(3)))
      << "focus on " << (gtk_window_get_focus(GTK_WINDOW(window_)) ? G_OBJECT_TYPE_NAME(gtk_window_get_focus(GTK_WINDOW(window_))) : "nothing");
  // Shift+Tab must bring focus back to the first entry.
  vandrelle::testkit::pressKeyThroughX(window, GDK_KEY_Tab, GDK_SHIFT_MASK);
  EXPECT_TRUE(pumpUntil([&] { return gtk_widget_has_focus(first); }, std::chrono::seconds(3)));
}

VandrelleReply answerPong(const gchar*, const gchar*, gpointer) { return vandrelle_reply_success("pong"); }

TEST_F(VandrelleViewTest, RegistrarsShareTheViewMessengerAndForgetADestroyedView) {
  addView();
  auto* registry = VANDRELLE_PLUGIN_REGISTRY(view_);
  VandrellePluginRegistrar* first = vandrelle_plugin_registry_get_registrar_for_plugin(registry, "First");
  VandrellePluginRegistrar* second = vandrelle_plugin_registry_get_registrar_for_plugin(registry, "Second");
  EXPECT_EQ(GTK_WIDGET(view_), vandrelle_plugin_registrar_get_view(first));

  // The handler is set through `first` and invoked through `second`, so it only answers if both
  // use one messenger.
  vandrelle_messenger_set_handler(vandrelle_plugin_registrar_get_messenger(first), "test/ping", answerPong, nullptr,
                                  nullptr);
  EXPECT_EQ("pong", takeValue(vandrelle_messenger_invoke(vandrelle_plugin_registrar_get_messenger(second),
                                                          "test/ping", "ping", nullptr)));

  // Destroying the window destroys the view; window_ is nulled so TearDown does not destroy it
  // again.
  gtk_widget_destroy(window_);
  window_ = nullptr;
  EXPECT_EQ(nullptr, vandrelle_plugin_registrar_get_view(first));
  EXPECT_EQ("pong", takeValue(vandrelle_messenger_invoke(vandrelle_plugin_registrar_get_messenger(second),
                                                          "test/ping", "ping", nullptr)))
      << "a registrar keeps the messenger alive";
  // The test holds one reference to each registrar and releases it here.
  g_object_unref(second);
  g_object_unref(first);
}

TEST_F(VandrelleViewTest, UrlLauncherRefusesEverythingButWebLinks) {
  addView();
  VandrellePluginRegistrar* registrar =
      vandrelle_plugin_registry_get_registrar_for_plugin(VANDRELLE_PLUGIN_REGISTRY(view_), URL_LAUNCHER_PLUGIN_NAME);
  url_launcher_plugin_register_with_registrar(registrar);
  VandrelleMessenger* messenger = vandrelle_plugin_registrar_get_messenger(registrar);

  // Every link, including "no scheme" and the empty string, gets the same error text.
  for (const char* link : {"file:///etc/passwd", "javascript:alert(1)", "ssh://host", "no scheme", ""}) {
    VandrelleReply reply = vandrelle_messenger_invoke(messenger, VANDRELLE_URL_LAUNCHER_CHANNEL, "launch", link);
    EXPECT_EQ(VANDRELLE_REPLY_ERROR, reply.status) << link;
    EXPECT_EQ("Only http and https links can be opened", takeValue(reply)) << link;
  }
  // A null argument is refused as an error too.
  EXPECT_EQ(VANDRELLE_REPLY_ERROR,
            vandrelle_messenger_invoke(messenger, VANDRELLE_URL_LAUNCHER_CHANNEL, "launch", nullptr).status);
  // Only "launch" is handled, so other methods answer not-implemented.
  EXPECT_EQ(VANDRELLE_REPLY_NOT_IMPLEMENTED,
            vandrelle_messenger_invoke(messenger, VANDRELLE_URL_LAUNCHER_CHANNEL, "canLaunch", "https://x.test").status);
  g_object_unref(registrar);
}

struct OpenedLinks {
  std::vector<std::string> calls;
};

VandrelleReply recordOpen(const gchar* method, const gchar* argument, gpointer data) {
  static_cast<OpenedLinks*>(data)->calls.push_back(std::string(method) + " " + argument);
  return vandrelle_reply_success("true");
}

TEST_F(VandrelleViewTest, GtkApplicationPluginHandsOpenedLinksToTheApplication) {
  ScopedEnvironmentVariable noBus("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent");  // registers locally
  GtkApplication* application = gtk_application_new("app.vandrelle.EmbeddingTest", G_APPLICATION_NON_UNIQUE);
  ASSERT_TRUE(g_application_register(G_APPLICATION(application), nullptr, nullptr));
  // The plain window is replaced with an application window, so that the plugin can reach the
  // application through it.
  gtk_widget_destroy(window_);
  window_ = gtk_application_window_new(application);
  addView();
  VandrellePluginRegistrar* registrar = vandrelle_plugin_registry_get_registrar_for_plugin(
      VANDRELLE_PLUGIN_REGISTRY(view_), GTK_APPLICATION_PLUGIN_NAME);
  gtk_application_plugin_register_with_registrar(registrar);
  OpenedLinks opened;
  // The test's handler on the plugin channel records each link the plugin forwards.
  vandrelle_messenger_set_handler(vandrelle_plugin_registrar_get_messenger(registrar),
                                  VANDRELLE_GTK_APPLICATION_CHANNEL, recordOpen, &opened, nullptr);
  g_object_unref(registrar);

  GFile* files[] = {g_file_new_for_uri("https://vandrelle.test/auth#access_token=abc"),
                    g_file_new_for_uri("app.vandrelle.vandrelle://login-callback?code=1")};
  // Emits "open" with two files and an empty hint, as GApplication does when it is asked to open
  // URIs.
  g_signal_emit_by_name(application, "open", files, 2, "");
  // Each file arrives as an "open" call carrying its URI, in the order given.
  EXPECT_EQ((std::vector<std::string>{"open https://vandrelle.test/auth#access_token=abc",
                                      "open app.vandrelle.vandrelle://login-callback?code=1"}),
            opened.calls);

  for (GFile* file : files) g_object_unref(file);
  // The window is destroyed before the application it belongs to is released.
  gtk_widget_destroy(window_);
  window_ = nullptr;
  g_object_unref(application);
}

}  // namespace
