/*
 * Stands in for the desktop portal on the session bus so file-chooser code can be tested without a
 * real dialog. It opens its own connection and claims the portal's bus name, failing with
 * runtime_error if the name is taken. In the fileChooser shape it also serves OpenFile and
 * SaveFile at the portal path. Each call is recorded and answered with a request handle, then
 * followed by a Response signal carrying whatever outcome answerWithFile, answerWithCancel or
 * answerWithRefusal last set. In the other shape only the name is owned and no object is served.
 */
#include "tests/support/stub_file_chooser_portal.h"

#include <stdexcept>

namespace vandrelle::testkit {
namespace {

constexpr const char* kBusName = "org.freedesktop.portal.Desktop";
constexpr const char* kObjectPath = "/org/freedesktop/portal/desktop";
constexpr guint32 kVersion = 3;

constexpr const char* kIntrospection = R"xml(
<node>
  <interface name="org.freedesktop.portal.FileChooser">
    <method name="OpenFile">
      <arg type="s" name="parent_window" direction="in"/>
      <arg type="s" name="title" direction="in"/>
      <arg type="a{sv}" name="options" direction="in"/>
      <arg type="o" name="handle" direction="out"/>
    </method>
    <method name="SaveFile">
      <arg type="s" name="parent_window" direction="in"/>
      <arg type="s" name="title" direction="in"/>
      <arg type="a{sv}" name="options" direction="in"/>
      <arg type="o" name="handle" direction="out"/>
    </method>
    <property name="version" type="u" access="read"/>
  </interface>
</node>
)xml";

// Frees the GError before throwing, so callers need not. A null error yields "unknown error".
[[noreturn]] void failWith(const char* what, GError* error) {
  std::string message = std::string(what) + ": " + (error ? error->message : "unknown error");
  if (error) g_error_free(error);
  throw std::runtime_error(message);
}

// The request object the portal makes for a caller: its unique name without
// the ":" and with "_" for ".", then the token the caller chose.
std::string requestPath(const std::string& sender, const std::string& token) {
  // For example, sender ":1.42" with token "t" gives
  // "/org/freedesktop/portal/desktop/request/1_42/t".
  std::string caller = sender.substr(1);
  for (char& c : caller)
    if (c == '.') c = '_';
  return std::string(kObjectPath) + "/request/" + caller + "/" + token;
}

// The text of a string option (a bytestring for current_folder excepted).
std::optional<std::string> stringOption(GVariant* options, const char* key) {
  const gchar* value = nullptr;
  // "&s" borrows the string from the options, so it is copied before returning. A value of another
  // type counts as absent.
  if (!g_variant_lookup(options, key, "&s", &value)) return std::nullopt;
  return std::string(value);
}

}  // namespace

StubFileChooserPortal::StubFileChooserPortal(Shape shape) {
  GError* error = nullptr;
  const gchar* address = g_getenv("DBUS_SESSION_BUS_ADDRESS");
  if (!address) throw std::runtime_error("No session bus for the stub portal: DBUS_SESSION_BUS_ADDRESS is not set");
  // The connection is private, not the shared session connection, so closing it in the destructor
  // drops the bus name with it.
  connection_ = g_dbus_connection_new_for_address_sync(
      address,
      static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                        G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
      nullptr, nullptr, &error);
  if (!connection_) failWith("The stub portal cannot connect to the session bus", error);

  if (shape == Shape::fileChooser) {
    node_ = g_dbus_node_info_new_for_xml(kIntrospection, &error);
    if (!node_) failWith("The stub portal's interface does not parse", error);
    // The vtable is static and shared by all instances. The instance travels as the user data,
    // which the callbacks cast back.
    static const GDBusInterfaceVTable vtable = {&StubFileChooserPortal::onMethodCall,
                                                &StubFileChooserPortal::onGetProperty, nullptr, {}};
    registration_ = g_dbus_connection_register_object(connection_, kObjectPath, node_->interfaces[0], &vtable,
                                                      this, nullptr, &error);
    if (registration_ == 0) failWith("The stub portal cannot serve its object", error);
  }

  // 4: do not queue behind another owner.
  GVariant* reply = g_dbus_connection_call_sync(connection_, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                                                "org.freedesktop.DBus", "RequestName",
                                                g_variant_new("(su)", kBusName, 4u), G_VARIANT_TYPE("(u)"),
                                                G_DBUS_CALL_FLAGS_NONE, -1, nullptr, &error);
  if (!reply) failWith("The stub portal cannot own its name", error);
  guint32 result = 0;
  g_variant_get(reply, "(u)", &result);
  g_variant_unref(reply);
  // A RequestName result of 1 means this connection became the primary owner. Any other result,
  // such as a name already held, is refused.
  if (result != 1) throw std::runtime_error("The stub portal's name has another owner");
}

StubFileChooserPortal::~StubFileChooserPortal() {
  // The object is unregistered before the connection is closed.
  if (registration_) g_dbus_connection_unregister_object(connection_, registration_);
  if (node_) g_dbus_node_info_unref(node_);
  g_dbus_connection_close_sync(connection_, nullptr, nullptr);
  g_object_unref(connection_);
}

void StubFileChooserPortal::answerWithFile(const std::filesystem::path& path) {
  // The chosen path is stored as a file URI, and every later request is answered with it until
  // another answerWith call changes the outcome.
  gchar* uri = g_filename_to_uri(path.c_str(), nullptr, nullptr);
  chosenUri_ = uri;
  g_free(uri);
  outcome_ = Outcome::chosen;
}

void StubFileChooserPortal::answerWithCancel() { outcome_ = Outcome::cancelled; }

void StubFileChooserPortal::answerWithRefusal() { outcome_ = Outcome::refused; }

void StubFileChooserPortal::onMethodCall(GDBusConnection*, const gchar* sender, const gchar*, const gchar*,
                                         const gchar* methodName, GVariant* parameters,
                                         GDBusMethodInvocation* invocation, gpointer self) {
  static_cast<StubFileChooserPortal*>(self)->handleRequest(sender, methodName, parameters, invocation);
}

GVariant* StubFileChooserPortal::onGetProperty(GDBusConnection*, const gchar*, const gchar*, const gchar*,
                                               const gchar*, GError**, gpointer) {
  // The only declared property is version, so every property read returns kVersion.
  return g_variant_new_uint32(kVersion);
}

void StubFileChooserPortal::handleRequest(const gchar* sender, const gchar* methodName, GVariant* parameters,
                                          GDBusMethodInvocation* invocation) {
  const gchar* parent = nullptr;
  const gchar* title = nullptr;
  GVariant* options = nullptr;
  // The two strings are borrowed from parameters, while the options dictionary is a new reference,
  // unreffed once read.
  g_variant_get(parameters, "(&s&s@a{sv})", &parent, &title, &options);

  Request request{.method = methodName, .parentWindow = parent, .title = title,
                  .currentName = stringOption(options, "current_name")};
  gboolean modal = FALSE;
  if (g_variant_lookup(options, "modal", "b", &modal)) request.modal = modal != FALSE;
  if (GVariant* folder = g_variant_lookup_value(options, "current_folder", G_VARIANT_TYPE_BYTESTRING)) {
    request.currentFolder = g_variant_get_bytestring(folder);
    g_variant_unref(folder);
  }
  if (GVariant* filters = g_variant_lookup_value(options, "filters", nullptr)) {
    // Only whether at least one filter was sent is kept, not the filters themselves.
    request.hasFilters = g_variant_n_children(filters) > 0;
    g_variant_unref(filters);
  }
  // Without a caller token, tokens "stub0", "stub1" and so on are generated per instance.
  const std::string token = stringOption(options, "handle_token").value_or("stub" + std::to_string(nextToken_++));
  g_variant_unref(options);
  // The request is recorded before replying, so a test that sees the caller's result also sees the
  // request.
  requests_.push_back(std::move(request));

  const std::string handle = requestPath(sender, token);
  g_dbus_method_invocation_return_value(invocation, g_variant_new("(o)", handle.c_str()));

  // The Response follows the reply on the same connection, so the caller has
  // its request object before the answer arrives.
  GVariantBuilder results;
  g_variant_builder_init(&results, G_VARIANT_TYPE_VARDICT);
  const gchar* uris[] = {chosenUri_.c_str(), nullptr};
  // Only the chosen outcome sends the URI. Cancel and refusal send an empty uris array.
  g_variant_builder_add(&results, "{sv}", "uris",
                        g_variant_new_strv(uris, outcome_ == Outcome::chosen ? 1 : 0));
  // The signal is addressed to the calling sender only. The outcome's enum value is sent as the
  // response code.
  g_dbus_connection_emit_signal(connection_, sender, handle.c_str(), "org.freedesktop.portal.Request", "Response",
                                g_variant_new("(ua{sv})", static_cast<guint32>(outcome_), &results), nullptr);
}

}  // namespace vandrelle::testkit
