#pragma once

#include <gio/gio.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace vandrelle::testkit {

// A stand-in for the desktop portal on the session bus (a PrivateSessionBus
// in tests): it owns the portal's name and, in its usual shape, serves the
// FileChooser interface (version 3) the way the real portal does: each
// OpenFile or SaveFile call is recorded, answered with its request object,
// and then settled by a Response signal on that object, sent to the caller,
// with the answer set beforehand: a file, a cancel (the default), or a
// refusal (the portal's "other" outcome).
//
// Threads: the test's main thread; calls arrive through the main context, so
// the test pumps it.
class StubFileChooserPortal {
 public:
  enum class Shape {
    fileChooser,         // the FileChooser interface is served
    withoutFileChooser,  // the name is owned, but nothing is served under it
  };

  struct Request {
    std::string method;  // "OpenFile" or "SaveFile"
    std::string parentWindow;
    std::string title;
    std::optional<std::string> currentName;
    std::optional<std::string> currentFolder;  // the folder the dialog opens in
    std::optional<bool> modal;
    bool hasFilters = false;  // a "filters" option with at least one filter
  };

  explicit StubFileChooserPortal(Shape shape = Shape::fileChooser);
  ~StubFileChooserPortal();
  StubFileChooserPortal(const StubFileChooserPortal&) = delete;
  StubFileChooserPortal& operator=(const StubFileChooserPortal&) = delete;

  // How the requests from now on are settled.
  void answerWithFile(const std::filesystem::path& path);
  void answerWithCancel();
  void answerWithRefusal();

  const std::vector<Request>& requests() const { return requests_; }

 private:
  enum class Outcome : guint32 { chosen = 0, cancelled = 1, refused = 2 };

  static void onMethodCall(GDBusConnection* connection, const gchar* sender, const gchar* objectPath,
                           const gchar* interfaceName, const gchar* methodName, GVariant* parameters,
                           GDBusMethodInvocation* invocation, gpointer self);
  static GVariant* onGetProperty(GDBusConnection* connection, const gchar* sender, const gchar* objectPath,
                                 const gchar* interfaceName, const gchar* propertyName, GError** error,
                                 gpointer self);
  void handleRequest(const gchar* sender, const gchar* methodName, GVariant* parameters,
                     GDBusMethodInvocation* invocation);

  GDBusConnection* connection_ = nullptr;
  GDBusNodeInfo* node_ = nullptr;
  guint registration_ = 0;
  Outcome outcome_ = Outcome::cancelled;
  std::string chosenUri_;
  std::vector<Request> requests_;
  unsigned nextToken_ = 1;
};

}  // namespace vandrelle::testkit
