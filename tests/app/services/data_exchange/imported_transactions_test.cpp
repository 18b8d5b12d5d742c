/*
 * Tests the conversion of a UUID between its text and sixteen bytes. Random UUIDs come back
 * unchanged, upper-case hex comes back lower case, and text of the wrong length or with a non-hex
 * character throws std::invalid_argument.
 */
#include "app/services/data_exchange/imported_transactions.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "platform/uuid/uuid.h"

namespace vandrelle {
namespace {

TEST(ImportedTransactions, AUuidSurvivesItsSixteenBytes) {
  for (int i = 0; i < 100; ++i) {
    const std::string id = newUuid();
    EXPECT_EQ(id, uuidText(uuidBytes(id)));
  }
  EXPECT_EQ("0123abcd-ef01-4567-89ab-cdef01234567", uuidText(uuidBytes("0123ABCD-EF01-4567-89AB-CDEF01234567")));
}

TEST(ImportedTransactions, RefusesATextThatIsNoUuid) {
  for (const char* text : {"", "0123abcd-ef01-4567-89ab-cdef0123456", "0123abcd-ef01-4567-89ab-cdef0123456g"})
    EXPECT_THROW(uuidBytes(text), std::invalid_argument) << text;
}

}  // namespace
}  // namespace vandrelle
