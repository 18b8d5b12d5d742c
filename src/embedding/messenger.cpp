/*
 * Routes calls on the C table back to the C++ Messenger, which keeps one shared Handler per
 * channel name in a map; invoke looks the channel up and runs its handler, setHandler replaces or
 * removes it. A NULL channel or method becomes "", so handlers always get strings.
 */
#include "embedding/messenger.h"

namespace vandrelle::embedding {

Messenger::Handler::Handler(VandrelleMethodHandler function, gpointer userData, GDestroyNotify destroy)
    : function(function), userData(userData), destroy(destroy) {}

Messenger::Handler::~Handler() {
  if (destroy) destroy(userData);
}

Messenger::Messenger() {
  table_.invoke = invokeThroughTable;
  table_.set_handler = setHandlerThroughTable;
  table_.owner = this;
}

VandrelleReply Messenger::invoke(const std::string& channel, const gchar* method, const gchar* argument) {
  const auto found = handlers_.find(channel);
  if (found == handlers_.end()) return vandrelle_reply_not_implemented();
  // This copy keeps the handler and its user data alive even if the handler replaces or removes
  // its own channel while it runs.
  const std::shared_ptr<Handler> handler = found->second;
  return handler->function(method ? method : "", argument, handler->userData);
}

void Messenger::setHandler(const std::string& channel, VandrelleMethodHandler handler, gpointer userData,
                           GDestroyNotify destroy) {
  if (!handler) {
    handlers_.erase(channel);
    // With no entry to hold it, the given user data is destroyed at once.
    if (destroy) destroy(userData);
    return;
  }
  handlers_[channel] = std::make_shared<Handler>(handler, userData, destroy);
}

VandrelleReply Messenger::invokeThroughTable(VandrelleMessenger* self, const gchar* channel, const gchar* method,
                                             const gchar* argument) {
  // Valid because Table derives from VandrelleMessenger and table() hands out &table_, so self
  // always points into a Table.
  return static_cast<Table*>(self)->owner->invoke(channel ? channel : "", method, argument);
}

void Messenger::setHandlerThroughTable(VandrelleMessenger* self, const gchar* channel,
                                       VandrelleMethodHandler handler, gpointer userData, GDestroyNotify destroy) {
  static_cast<Table*>(self)->owner->setHandler(channel ? channel : "", handler, userData, destroy);
}

}  // namespace vandrelle::embedding
