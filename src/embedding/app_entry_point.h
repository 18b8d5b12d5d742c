#pragma once

// The contract between the host's embedding and the application library
// (libvandrelle_app.so). The library exports one C function named
// VANDRELLE_APP_ENTRY_POINT of type VandrelleAppMain; the embedding calls it
// once on the main loop after the window exists, and the library reaches the
// host's plug-ins through the messenger it is handed.
//
// Threads: everything here is main loop only.

#include <gtk/gtk.h>

#ifdef __cplusplus
extern "C" {
#endif

// The identity that the host gives the process (GLib program name and the
// application's "application-id"); it also names the data folder.
#define VANDRELLE_APPLICATION_ID "app.vandrelle.Vandrelle"

#define VANDRELLE_APP_ENTRY_POINT "vandrelle_app_main"

typedef enum {
  VANDRELLE_REPLY_SUCCESS,
  VANDRELLE_REPLY_ERROR,
  VANDRELLE_REPLY_NOT_IMPLEMENTED,
} VandrelleReplyStatus;

// The answer to one method call. `value` is the result text on success, the
// error message on error and NULL when not implemented; the receiver owns it
// and releases it with vandrelle_reply_clear.
typedef struct {
  VandrelleReplyStatus status;
  gchar* value;
} VandrelleReply;

// Answers one call on a channel; runs synchronously inside `invoke`.
typedef VandrelleReply (*VandrelleMethodHandler)(const gchar* method, const gchar* argument,
                                                 gpointer user_data);

// Named method channels shared by the host's plug-ins and the application.
// A channel has at most one handler; a call on a channel without one answers
// VANDRELLE_REPLY_NOT_IMPLEMENTED. Setting a NULL handler removes it. The
// messenger destroys a handler's user data when the handler is replaced or
// the messenger goes away.
typedef struct VandrelleMessenger VandrelleMessenger;
struct VandrelleMessenger {
  VandrelleReply (*invoke)(VandrelleMessenger* self, const gchar* channel, const gchar* method,
                           const gchar* argument);
  void (*set_handler)(VandrelleMessenger* self, const gchar* channel, VandrelleMethodHandler handler,
                      gpointer user_data, GDestroyNotify destroy);
};

// The entry point. `argv` holds the command-line arguments after the program
// name (argv[argc] is NULL) and stays valid while `root` exists. The library
// attaches its root widget, shown, to `root`, at once or later; the window
// becomes visible once that root has been attached and sized. It must not
// create its own GtkApplication or main loop.
typedef void (*VandrelleAppMain)(int argc, char** argv, GtkContainer* root, VandrelleMessenger* messenger);

static inline VandrelleReply vandrelle_reply_success(const gchar* value) {
  VandrelleReply reply = {VANDRELLE_REPLY_SUCCESS, g_strdup(value)};
  return reply;
}

static inline VandrelleReply vandrelle_reply_error(const gchar* message) {
  VandrelleReply reply = {VANDRELLE_REPLY_ERROR, g_strdup(message)};
  return reply;
}

static inline VandrelleReply vandrelle_reply_not_implemented(void) {
  VandrelleReply reply = {VANDRELLE_REPLY_NOT_IMPLEMENTED, NULL};
  return reply;
}

static inline void vandrelle_reply_clear(VandrelleReply* reply) {
  g_clear_pointer(&reply->value, g_free);
}

static inline VandrelleReply vandrelle_messenger_invoke(VandrelleMessenger* messenger, const gchar* channel,
                                                        const gchar* method, const gchar* argument) {
  return messenger->invoke(messenger, channel, method, argument);
}

static inline void vandrelle_messenger_set_handler(VandrelleMessenger* messenger, const gchar* channel,
                                                   VandrelleMethodHandler handler, gpointer user_data,
                                                   GDestroyNotify destroy) {
  messenger->set_handler(messenger, channel, handler, user_data, destroy);
}

#ifdef __cplusplus
}
#endif
