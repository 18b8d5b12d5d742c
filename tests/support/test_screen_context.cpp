/*
 * Builds a ScreenContext from its own hosts and container, counting each shell-replacement
 * callback.
 */
#include "tests/support/test_screen_context.h"

namespace vandrelle::testkit {

TestScreenContext::TestScreenContext()
    : context_(modalHost_, snackBarHost_, container_, [this] { ++shellReplacements_; }) {
  modalHost_.setTopmost(snackBarHost_);
}

}  // namespace vandrelle::testkit
