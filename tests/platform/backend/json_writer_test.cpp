/*
 * Checks writeJsonText. Its output must match nlohmann's dump for every kind of value and read
 * back equal through readJsonText. Invalid UTF-8, binary values and nesting past kMaxJsonNesting
 * must throw std::invalid_argument.
 */
#include "platform/backend/json_writer.h"

#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>

#include "platform/backend/json_reader.h"

namespace vandrelle {
namespace {

TEST(JsonWriter, WritesWhatNlohmannDumps) {
  const nlohmann::json values[] = {
      nullptr, true, false, 0, -7, std::numeric_limits<std::uint64_t>::max(), std::numeric_limits<std::int64_t>::min(),
      0.0, 100.0, -0.1, 1.5e-7, 1e21, 1e300, std::numeric_limits<double>::quiet_NaN(), "",
      "esc \" \\ / \b \f \n \r \t \x01 \x1f \x7f", "Caf\xC3\xA9 \xE6\x97\xA5 \xF0\x9F\x92\xB6",
      nlohmann::json::array(), nlohmann::json::object(),
      {{"a", {{"b", {1, 2.5, "three", nullptr}}}}, {"c", "d"}},
  };
  // NaN is among the values, so the writer must write it exactly as dump does.
  for (const auto& value : values) EXPECT_EQ(value.dump(), writeJsonText(value)) << value.dump();
}

TEST(JsonWriter, WhatItWritesReadsBackEqual) {
  std::string everyByteBelow128;
  // Every byte from 1 to 127, control characters included, must be escaped so that it reads back
  // unchanged.
  for (int c = 1; c < 128; ++c) everyByteBelow128 += static_cast<char>(c);
  const nlohmann::json value = {{"text", everyByteBelow128}, {"reals", {0.1, 1.0 / 3, -2.5e-300, 12345678.9}}};
  EXPECT_EQ(value, readJsonText(writeJsonText(value)));
}

TEST(JsonWriter, RefusesWhatJsonTextCannotHold) {
  nlohmann::json deep = 1;
  // Wrapping 1 in kMaxJsonNesting + 1 arrays puts it one level past the limit.
  for (std::size_t i = 0; i <= kMaxJsonNesting; ++i) deep = nlohmann::json::array({deep});
  const nlohmann::json values[] = {"\xC3", "ok \xFF", nlohmann::json::binary({1, 2}), deep};
  for (const auto& value : values) EXPECT_THROW(writeJsonText(value), std::invalid_argument) << value.type_name();
}

}  // namespace
}  // namespace vandrelle
