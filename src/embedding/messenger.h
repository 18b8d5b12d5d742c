#pragma once

#include <map>
#include <memory>
#include <string>

#include "embedding/app_entry_point.h"

namespace vandrelle::embedding {

// The embedding's side of the named method channels: the host's plug-ins
// and the application library both reach it through table().
//
// Threads: main loop only. Owned by the view (shared with the registrars it
// hands out); destroying it destroys every handler's user data.
class Messenger {
 public:
  Messenger();
  Messenger(const Messenger&) = delete;
  Messenger& operator=(const Messenger&) = delete;

  VandrelleMessenger* table() { return &table_; }

  VandrelleReply invoke(const std::string& channel, const gchar* method, const gchar* argument);
  void setHandler(const std::string& channel, VandrelleMethodHandler handler, gpointer userData,
                  GDestroyNotify destroy);

 private:
  // One handler with its user data, destroyed with the entry; a call holds
  // the entry, so a handler replaced while it runs stays valid until it returns.
  struct Handler {
    VandrelleMethodHandler function;
    gpointer userData;
    GDestroyNotify destroy;
    Handler(VandrelleMethodHandler function, gpointer userData, GDestroyNotify destroy);
    Handler(const Handler&) = delete;
    Handler& operator=(const Handler&) = delete;
    ~Handler();
  };
  struct Table : VandrelleMessenger {
    Messenger* owner;
  };

  static VandrelleReply invokeThroughTable(VandrelleMessenger* self, const gchar* channel, const gchar* method,
                                           const gchar* argument);
  static void setHandlerThroughTable(VandrelleMessenger* self, const gchar* channel,
                                     VandrelleMethodHandler handler, gpointer userData, GDestroyNotify destroy);

  Table table_;
  std::map<std::string, std::shared_ptr<Handler>> handlers_;
};

}  // namespace vandrelle::embedding
