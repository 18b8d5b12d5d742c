/*
 * Fills a RowKeyIndex that starts with no room with 50,000 distinct keys and counts calls to the
 * callback that rebuilds a row's key text. New keys must never need it. Re-inserting each key must
 * call it exactly once, to confirm the repeat.
 */
#include "app/services/data_exchange/row_key_index.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vandrelle {
namespace {

TEST(RowKeyIndex, KeepsEveryKeyThroughGrowthAndReadsAKeyOnlyWhenItRepeats) {
  std::vector<std::string> keys;
  for (int i = 0; i < 50'000; ++i) keys.push_back("2024-03-05|shop " + std::to_string(i) + "|12.50|false|acct");
  int keysMadeAgain = 0;
  // Room for none, so the index grows many times over.
  RowKeyIndex index(0, [&](std::uint32_t row) {
    ++keysMadeAgain;
    return keys[row];
  });

  for (std::uint32_t row = 0; row < keys.size(); ++row) ASSERT_TRUE(index.insert(keys[row], row)) << keys[row];
  EXPECT_EQ(0, keysMadeAgain) << "a new key never needs an earlier row's text";
  for (const auto& key : keys) ASSERT_FALSE(index.insert(key, 0)) << key;
  EXPECT_EQ(static_cast<int>(keys.size()), keysMadeAgain);
  // A key that differs only in its fields is still new.
  EXPECT_TRUE(index.insert("2024-03-05|shop|12.50|true|acct", static_cast<std::uint32_t>(keys.size())));
}

}  // namespace
}  // namespace vandrelle
