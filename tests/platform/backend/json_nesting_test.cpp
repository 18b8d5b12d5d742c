/*
 * Tests jsonNestsDeeperThan, which reports whether arrays and objects outside strings nest beyond
 * a given depth.
 */
#include "platform/backend/json_nesting.h"

#include <gtest/gtest.h>

#include <string>

namespace vandrelle {
namespace {

// Brackets inside strings do not count, even after an escaped quote, while an escaped backslash
// ends its string normally. 64 levels stay within kMaxJsonNesting, but 65 do not.
TEST(JsonNesting, CountsOpenArraysAndObjectsOutsideStrings) {
  const struct {
    std::string text;
    std::size_t maxDepth;
    bool deeper;
  } cases[] = {
      {"[]", 1, false},
      {"[[]]", 1, true},
      {R"({"a":{"b":[1]}})", 3, false},
      {R"({"a":{"b":[1]}})", 2, true},
      {R"(["[[[[", "{{{{"])", 1, false},
      {R"(["\"[[[["])", 1, false},
      {R"(["\\", [[]]])", 2, true},
      {"[][][][]", 1, false},
      {std::string(65, '[') + std::string(65, ']'), kMaxJsonNesting, true},
      {std::string(64, '[') + std::string(64, ']'), kMaxJsonNesting, false},
  };
  for (const auto& c : cases) EXPECT_EQ(c.deeper, jsonNestsDeeperThan(c.text, c.maxDepth)) << c.text;
}

}  // namespace
}  // namespace vandrelle
