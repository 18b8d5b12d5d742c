/*
 * Tests the messenger, which routes each invocation to the one handler set for that channel name.
 * A channel with no handler answers not-implemented with a null value. A handler sees only calls
 * on its own channel. Replacing or removing a handler runs the previous data's destroy function at
 * once, and destroying the Messenger runs it for the last handler. A handler that removes itself
 * while running keeps its data until it returns.
 */
#include "embedding/messenger.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vandrelle::embedding {
namespace {

// Logs each call as "method(argument)" and counts how often its destroy function ran.
struct Recorder {
  std::vector<std::string> calls;
  int destroyed = 0;
};

// A null argument is logged as empty, and the reply echoes the argument back as its value.
VandrelleReply echo(const gchar* method, const gchar* argument, gpointer data) {
  static_cast<Recorder*>(data)->calls.push_back(std::string(method) + "(" + (argument ? argument : "") + ")");
  return vandrelle_reply_success(argument);
}

void countDestroy(gpointer data) { ++static_cast<Recorder*>(data)->destroyed; }

// Copies the value, then clears the reply, so the reply must not be used afterwards; a null value
// becomes "".
std::string takeValue(VandrelleReply reply) {
  std::string value = reply.value ? reply.value : "";
  vandrelle_reply_clear(&reply);
  return value;
}

TEST(Messenger, ChannelWithoutHandlerAnswersNotImplemented) {
  Messenger messenger;
  VandrelleReply reply = vandrelle_messenger_invoke(messenger.table(), "nobody/listens", "launch", "x");
  EXPECT_EQ(VANDRELLE_REPLY_NOT_IMPLEMENTED, reply.status);
  EXPECT_EQ(nullptr, reply.value);
}

TEST(Messenger, HandlerAnswersCallsOnItsChannelOnly) {
  Messenger messenger;
  Recorder recorder;
  vandrelle_messenger_set_handler(messenger.table(), "test/echo", echo, &recorder, nullptr);

  VandrelleReply reply = vandrelle_messenger_invoke(messenger.table(), "test/echo", "say", "hello");
  EXPECT_EQ(VANDRELLE_REPLY_SUCCESS, reply.status);
  EXPECT_EQ("hello", takeValue(reply));
  EXPECT_EQ(VANDRELLE_REPLY_NOT_IMPLEMENTED, vandrelle_messenger_invoke(messenger.table(), "test/other", "say", "x").status);
  EXPECT_EQ(std::vector<std::string>{"say(hello)"}, recorder.calls);
}

TEST(Messenger, ReplacedRemovedAndFinalHandlersHaveTheirDataDestroyed) {
  Recorder first, second, third;
  {
    Messenger messenger;
    vandrelle_messenger_set_handler(messenger.table(), "test/echo", echo, &first, countDestroy);
    // Setting a second handler on the same channel destroys the first one's data right away.
    vandrelle_messenger_set_handler(messenger.table(), "test/echo", echo, &second, countDestroy);
    EXPECT_EQ(1, first.destroyed);
    // A null handler removes the channel's handler and destroys its data.
    vandrelle_messenger_set_handler(messenger.table(), "test/echo", nullptr, nullptr, nullptr);
    EXPECT_EQ(1, second.destroyed);
    EXPECT_EQ(VANDRELLE_REPLY_NOT_IMPLEMENTED, vandrelle_messenger_invoke(messenger.table(), "test/echo", "say", "x").status);
    vandrelle_messenger_set_handler(messenger.table(), "test/echo", echo, &third, countDestroy);
    EXPECT_EQ(0, third.destroyed);
  }
  // Leaving the scope destroyed only `third`; `first` and `second` are not destroyed a second
  // time.
  EXPECT_EQ(1, first.destroyed);
  EXPECT_EQ(1, second.destroyed);
  EXPECT_EQ(1, third.destroyed);
}

struct SelfReplacing {
  VandrelleMessenger* messenger;
  bool destroyed = false;
  bool destroyedDuringCall = false;
};

VandrelleReply replaceSelf(const gchar*, const gchar*, gpointer data) {
  auto* self = static_cast<SelfReplacing*>(data);
  // Removing its own handler mid-call must not free `self` before this call finishes.
  vandrelle_messenger_set_handler(self->messenger, "test/once", nullptr, nullptr, nullptr);
  self->destroyedDuringCall = self->destroyed;
  return vandrelle_reply_success("done");
}

TEST(Messenger, HandlerThatRemovesItselfStaysValidUntilItReturns) {
  Messenger messenger;
  SelfReplacing state{messenger.table()};
  vandrelle_messenger_set_handler(messenger.table(), "test/once", replaceSelf, &state,
                                  [](gpointer data) { static_cast<SelfReplacing*>(data)->destroyed = true; });

  EXPECT_EQ("done", takeValue(vandrelle_messenger_invoke(messenger.table(), "test/once", "go", nullptr)));
  EXPECT_FALSE(state.destroyedDuringCall);
  EXPECT_TRUE(state.destroyed);
}

}  // namespace
}  // namespace vandrelle::embedding
