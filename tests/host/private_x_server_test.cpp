// The private X server takes every client, even one that connects the moment
// the last one has left: a journey starts a program right after the one
// before it ended.
#include "tests/host/private_x_server.h"

#include <gtest/gtest.h>

// Xlib last: its macros (None, Bool, Status) break other headers.
#include <X11/Xlib.h>

namespace vandrelle::testkit {
namespace {

// An X server resets when its last client leaves and refuses connections
// meanwhile; a few hundred rounds met that every time before the server was
// told not to reset.
TEST(PrivateXServer, AClientThatConnectsAsTheLastOneLeavesIsTaken) {
  PrivateXServer server;
  int refused = 0;
  for (int round = 0; round < 300; ++round) {
    Display* client = XOpenDisplay(server.display().c_str());
    if (!client) {
      ++refused;
      continue;
    }
    XSync(client, False);
    XCloseDisplay(client);
  }
  EXPECT_EQ(0, refused) << "of 300 connections to " << server.display();
}

}  // namespace
}  // namespace vandrelle::testkit
