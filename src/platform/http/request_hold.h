#pragma once

namespace vandrelle {

// Holds every HTTP request back until it is released: a request made while
// held waits in HttpClient::send, before libcurl is loaded or a socket opened.
// The program holds its requests while it builds its first page, so no
// transfer (nor the loading of libcurl and its libraries) competes with the
// main loop for the dynamic loader and the processor before the first frame.
//
// Released from the start: only a program that asks for the hold waits;
// `hold` after a release holds again.
//
// Threads: any.
class RequestHold {
 public:
  RequestHold() = delete;

  static void hold();
  static void release();
  static bool isHeld();
  // Blocks the calling thread while the requests are held; false when it
  // gave up because the program is ending (Executor::exiting).
  static bool waitForRelease();
};

}  // namespace vandrelle
