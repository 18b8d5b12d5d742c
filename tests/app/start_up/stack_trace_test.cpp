/*
 * Checks that a TracedError keeps its message and records, where it is thrown, a stack trace
 * numbered from "#0 " with at least two frames.
 */
#include "app/start_up/stack_trace.h"

#include <gtest/gtest.h>

namespace vandrelle {
namespace {

TEST(TracedError, CarriesTheStackWhereItWasRaised) {
  try {
    throw TracedError("broken");
  } catch (const TracedError& error) {
    EXPECT_STREQ("broken", error.what());
    EXPECT_EQ(0u, error.trace().rfind("#0 ", 0)) << error.trace();
    EXPECT_NE(std::string::npos, error.trace().find("\n#1 ")) << "more than one frame";
  }
}

}  // namespace
}  // namespace vandrelle
