/*
 * Checks `NetWorthFilter` equality and hashing over table cases. Equality must hold in both
 * directions and ignore the label. Types in another order count as equal, and so do same-length
 * lists with the same distinct types. Absent types differ from an empty list. Equal filters must
 * hash alike.
 */
#include "app/providers/net_worth_filter.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace vandrelle {
namespace {

using Types = std::vector<std::string>;

TEST(NetWorthFilter, EqualityIsSymmetricIgnoresTheLabelAndTheTypeOrder) {
  struct Case {
    const char* label;
    NetWorthFilter a;
    NetWorthFilter b;
    bool equal;
  };
  const Case cases[] = {
      {"no account and no types equals All", NetWorthFilter({.label = "Everything"}), NetWorthFilter::all(), true},
      {"types in another order", NetWorthFilter({.accountTypes = Types{"checking", "savings"}, .label = "Cash"}),
       NetWorthFilter({.accountTypes = Types{"savings", "checking"}, .label = "Banks"}), true},
      {"a repeated type against two types", NetWorthFilter({.accountTypes = Types{"a", "a"}}),
       NetWorthFilter({.accountTypes = Types{"a", "b"}}), false},
      {"the same types repeated differently", NetWorthFilter({.accountTypes = Types{"a", "a", "b"}}),
       NetWorthFilter({.accountTypes = Types{"a", "b", "b"}}), true},
      {"different lengths", NetWorthFilter({.accountTypes = Types{"a"}}),
       NetWorthFilter({.accountTypes = Types{"a", "a"}}), false},
      {"absent and empty types", NetWorthFilter(NetWorthFilter::Fields{}), NetWorthFilter({.accountTypes = Types{}}), false},
      {"account", NetWorthFilter({.accountId = "x"}), NetWorthFilter({.accountId = "y"}), false},
      {"account and none", NetWorthFilter({.accountId = "x"}), NetWorthFilter::all(), false},
  };
  // Hashes are compared only for equal pairs, because unequal filters may share a hash.
  const std::hash<NetWorthFilter> hash;
  for (const auto& c : cases) {
    EXPECT_EQ(c.equal, c.a == c.b) << c.label;
    EXPECT_EQ(c.equal, c.b == c.a) << c.label;
    if (c.equal) {
      EXPECT_EQ(hash(c.a), hash(c.b)) << c.label;
    }
  }
}

}  // namespace
}  // namespace vandrelle
