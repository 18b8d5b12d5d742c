/*
 * Feeds JsonValueBuilder the open, key, add and close events a streaming parser emits and compares
 * the result with parsing the same text. close() is true only when the outermost container ends.
 */
#include "app/services/ledger/json_value_builder.h"

#include <gtest/gtest.h>

namespace vandrelle {
namespace {

using Json = nlohmann::ordered_json;

TEST(JsonValueBuilder, NestedEventsBuildTheValueTheParserWouldGive) {
  JsonValueBuilder builder;
  EXPECT_FALSE(builder.building());

  builder.open(Json::object());
  builder.key("id");
  builder.add("t1");
  builder.key("tags");
  builder.open(Json::array());
  builder.add(1);
  builder.open(Json::object());
  builder.key("deep");
  builder.open(Json::array());
  // These end "deep" and its object; both are nested, so false.
  EXPECT_FALSE(builder.close());
  EXPECT_FALSE(builder.close());
  builder.add(2.5);
  EXPECT_FALSE(builder.close());
  builder.key("id");  // a repeated name replaces the member, as the parser does
  builder.add("t2");
  EXPECT_TRUE(builder.building());
  EXPECT_TRUE(builder.close());

  EXPECT_FALSE(builder.building());
  EXPECT_EQ(Json::parse(R"({"id":"t2","tags":[1,{"deep":[]},2.5]})"), builder.take());
}

}  // namespace
}  // namespace vandrelle
