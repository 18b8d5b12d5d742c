/*
 * Tests the goal configuration's conversion to and from JSON. toMap writes the four members in a
 * fixed order, with nulls for absent ones. fromMap reads missing members as absent and drops an
 * unparseable date. It throws std::invalid_argument for a member of the wrong kind or a document
 * that is not an object.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/services/planning/goal_config.h"
#include "platform/clock/iso_date_time.h"

namespace vandrelle::testkit {
namespace {

using Json = nlohmann::ordered_json;

TEST(GoalConfig, MapHasTheFourMembersInOrderWithNullsAndARealAmount) {
  const GoalConfig full{.linkedAccountId = "acc", .autoSaveAmount = 50, .autoSaveFrequency = "weekly",
                        .lastAutoSaveDate = localDateTime(2024, 4, 15, 12, 0)};
  // Ordered JSON keeps insertion order, so the dumped text pins down the member order. An amount
  // of 50 is written as 50.0, and the date is written with milliseconds.
  EXPECT_EQ(R"({"linkedAccountId":"acc","autoSaveAmount":50.0,"autoSaveFrequency":"weekly",)"
            R"("lastAutoSaveDate":"2024-04-15T12:00:00.000"})",
            full.toMap().dump());
  EXPECT_EQ(R"({"linkedAccountId":null,"autoSaveAmount":null,"autoSaveFrequency":null,"lastAutoSaveDate":null})",
            GoalConfig{}.toMap().dump());
}

TEST(GoalConfig, ReadsWhatItWritesAndTakesMissingMembersAsAbsent) {
  // An integer amount reads as 25.0, and a date without seconds still parses.
  const auto read = GoalConfig::fromMap(Json::parse(R"({"autoSaveAmount":25,"lastAutoSaveDate":"2024-01-31T08:00"})"));
  EXPECT_FALSE(read.linkedAccountId.has_value());
  EXPECT_EQ(25.0, read.autoSaveAmount);
  EXPECT_FALSE(read.autoSaveFrequency.has_value());
  EXPECT_EQ(localDateTime(2024, 1, 31, 8, 0), read.lastAutoSaveDate);

  const GoalConfig written{.linkedAccountId = "a", .autoSaveAmount = 12.75, .autoSaveFrequency = "daily",
                           .lastAutoSaveDate = localDateTime(2023, 12, 1, 7, 5, 3, 250)};
  // The round trip keeps every member, including the 250 milliseconds of the date.
  const auto back = GoalConfig::fromMap(written.toMap());
  EXPECT_EQ(written.linkedAccountId, back.linkedAccountId);
  EXPECT_EQ(written.autoSaveAmount, back.autoSaveAmount);
  EXPECT_EQ(written.autoSaveFrequency, back.autoSaveFrequency);
  EXPECT_EQ(written.lastAutoSaveDate, back.lastAutoSaveDate);
}

TEST(GoalConfig, ADateTextThatDoesNotParseIsAbsent) {
  // A date text that fails to parse is dropped rather than failing the whole read. A date of the
  // wrong JSON kind, below, does fail the read.
  const auto read = GoalConfig::fromMap(Json::parse(R"({"autoSaveAmount":5,"lastAutoSaveDate":"yesterday"})"));
  EXPECT_FALSE(read.lastAutoSaveDate.has_value());
  EXPECT_EQ(5.0, read.autoSaveAmount);
}

TEST(GoalConfig, AMemberOfAnotherKindMakesTheMapUnreadable) {
  // Checks each member with the wrong JSON kind, plus an array and a bare string as the whole
  // document.
  for (const auto* text : {R"({"linkedAccountId":5})", R"({"autoSaveAmount":"50"})", R"({"autoSaveFrequency":true})",
                           R"({"lastAutoSaveDate":20240101})", R"([1,2])", R"("text")"})
    EXPECT_THROW(GoalConfig::fromMap(Json::parse(text)), std::invalid_argument) << text;
}

}  // namespace
}  // namespace vandrelle::testkit
