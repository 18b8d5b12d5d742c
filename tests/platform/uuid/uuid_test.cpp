#include "platform/uuid/uuid.h"

#include <gtest/gtest.h>

#include <set>

namespace vandrelle {
namespace {

TEST(Uuid, IsLowerCaseVersionFourTextAndNeverRepeats) {
  std::set<std::string> seen;
  // More than one block of randomness, so a refill is crossed.
  for (int i = 0; i < 1000; ++i) {
    const std::string id = newUuid();
    ASSERT_EQ(36u, id.size()) << id;
    for (std::size_t at : {8u, 13u, 18u, 23u}) EXPECT_EQ('-', id[at]) << id;
    EXPECT_EQ('4', id[14]) << id;
    EXPECT_NE(std::string::npos, std::string("89ab").find(id[19])) << id;
    EXPECT_EQ(std::string::npos, id.find_first_not_of("0123456789abcdef-")) << id;
    EXPECT_TRUE(seen.insert(id).second) << id;
  }
}

}  // namespace
}  // namespace vandrelle
