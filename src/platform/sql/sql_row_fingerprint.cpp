/*
 * Hashes table rows inside SQLite into a fixed number of buckets keyed by each row's id, so two
 * states of a table can be compared bucket by bucket. row_fingerprints reads the bucket count on
 * its first row and allocates the sums in SQLite's aggregate context. Each row then adds its
 * FNV-1a hash to its id's bucket, and the final call writes the sums as fixed-width hexadecimal
 * and frees them. rowBucketOf is the bucket rule shared by row_bucket and the aggregate, and
 * bucketFingerprintsOf reads the text back.
 */
#include "platform/sql/sql_row_fingerprint.h"

#include <sqlite3.h>

#include <algorithm>
#include <charconv>
#include <stdexcept>
#include <string>

#include "platform/sql/sql_error.h"

namespace vandrelle {
namespace {

constexpr std::uint64_t kFnvOffset = 14695981039346656037ull;
constexpr std::uint64_t kFnvPrime = 1099511628211ull;
constexpr unsigned kMostBuckets = 65536;

std::uint64_t fnvOver(std::uint64_t hash, const unsigned char* bytes, std::size_t size) {
  for (std::size_t i = 0; i < size; ++i) {
    // One FNV-1a round per byte: the byte is xored in, then the hash is multiplied by the prime
    // modulo 2^64.
    hash ^= bytes[i];
    hash *= kFnvPrime;
  }
  return hash;
}

// A value's type, then its bytes: 1 and "1" differ, and so do NULL and "".
std::uint64_t fnvOverValue(std::uint64_t hash, sqlite3_value* value) {
  const auto type = static_cast<unsigned char>(sqlite3_value_type(value));
  // The type code goes in first, so integer 1 and text "1" hash differently.
  hash = fnvOver(hash, &type, 1);
  if (type == SQLITE_INTEGER) {
    const auto integer = sqlite3_value_int64(value);
    // The 8 bytes are taken as held in memory, so the hash follows the machine's byte order.
    return fnvOver(hash, reinterpret_cast<const unsigned char*>(&integer), sizeof integer);
  }
  if (type == SQLITE_FLOAT) {
    const auto real = sqlite3_value_double(value);
    return fnvOver(hash, reinterpret_cast<const unsigned char*>(&real), sizeof real);
  }
  // NULL adds only its type byte, which still sets it apart from "" (the text type with no bytes).
  if (type == SQLITE_NULL) return hash;
  const auto* bytes = static_cast<const unsigned char*>(type == SQLITE_BLOB ? sqlite3_value_blob(value)
                                                                            : sqlite3_value_text(value));
  return fnvOver(hash, bytes, static_cast<std::size_t>(sqlite3_value_bytes(value)));
}

std::string_view idTextOf(sqlite3_value* value) {
  // An integer id is read as its decimal text, so 42 and "42" fall in the same bucket; a NULL id
  // gives a null pointer and so the empty view, the bucket of "".
  const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(value));
  return text ? std::string_view(text, static_cast<std::size_t>(sqlite3_value_bytes(value))) : std::string_view();
}

// A bucket count outside 1..kMostBuckets is refused.
bool readBuckets(sqlite3_context* context, sqlite3_value* value, unsigned& buckets) {
  const auto asked = sqlite3_value_int64(value);
  // The count is checked as a 64-bit value before narrowing, so 0, negatives and 4294967297 are
  // refused instead of wrapping to a small unsigned.
  if (asked < 1 || asked > kMostBuckets) {
    sqlite3_result_error(context, "the bucket count must be 1 to 65536", -1);
    return false;
  }
  buckets = static_cast<unsigned>(asked);
  return true;
}

void rowBucketFunction(sqlite3_context* context, int, sqlite3_value** arguments) {
  unsigned buckets = 0;
  if (!readBuckets(context, arguments[1], buckets)) return;
  // Here arguments[0] is the id and arguments[1] the count, the reverse of the order
  // row_fingerprints takes.
  sqlite3_result_int64(context, rowBucketOf(idTextOf(arguments[0]), buckets));
}

// Lives in SQLite's aggregate context, which SQLite zero-fills when first requested, so a null
// sums marks the first row of a group.
struct FingerprintState {
  unsigned buckets;
  std::uint64_t* sums;
};

void fingerprintStep(sqlite3_context* context, int count, sqlite3_value** arguments) {
  if (count < 2) return sqlite3_result_error(context, "row_fingerprints needs a bucket count and an id", -1);
  auto* state = static_cast<FingerprintState*>(sqlite3_aggregate_context(context, sizeof(FingerprintState)));
  if (!state) return sqlite3_result_error_nomem(context);
  if (!state->sums) {
    // The bucket count is read from the first row only; later rows' counts are not examined.
    if (!readBuckets(context, arguments[0], state->buckets)) return;
    state->sums = static_cast<std::uint64_t*>(sqlite3_malloc64(sizeof(std::uint64_t) * state->buckets));
    if (!state->sums) return sqlite3_result_error_nomem(context);
    std::fill(state->sums, state->sums + state->buckets, 0);
  }
  std::uint64_t hash = kFnvOffset;
  // The hash covers every argument from the id on, so the id is part of the row's fingerprint.
  for (int i = 1; i < count; ++i) hash = fnvOverValue(hash, arguments[i]);
  // Addition modulo 2^64 is commutative, so the order in which rows arrive does not change any
  // sum.
  state->sums[rowBucketOf(idTextOf(arguments[1]), state->buckets)] += hash;
}

void fingerprintFinal(sqlite3_context* context) {
  auto* state = static_cast<FingerprintState*>(sqlite3_aggregate_context(context, 0));
  // With no rows, step never ran and no context exists, so the result is NULL;
  // bucketFingerprintsOf reads that, as "", as all zeros.
  if (!state || !state->sums) return sqlite3_result_null(context);
  // Each sum gets 16 characters, enough for 2^64-1 in hexadecimal, prefilled with '0'.
  std::string text(static_cast<std::size_t>(state->buckets) * 16, '0');
  for (unsigned i = 0; i < state->buckets; ++i) {
    char digits[16];
    const auto end = std::to_chars(digits, digits + 16, state->sums[i], 16).ptr;
    // The digits are right-aligned in their slot: a sum of 255 in bucket 0 gives
    // "00000000000000ff".
    std::copy(digits, end, text.begin() + (i + 1) * 16 - (end - digits));
  }
  sqlite3_free(state->sums);
  // SQLITE_TRANSIENT makes SQLite copy the text before the local string is destroyed.
  sqlite3_result_text64(context, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
}

void requireInstalled(SqlSession& session, int code) {
  if (code != SQLITE_OK) throw SqlError(code, sqlite3_errmsg(session.handle()));
}

}  // namespace

unsigned rowBucketOf(std::string_view id, unsigned buckets) {
  // The full 64-bit hash is reduced modulo buckets, so with one bucket every id gives 0.
  return static_cast<unsigned>(fnvOver(kFnvOffset, reinterpret_cast<const unsigned char*>(id.data()), id.size()) %
                               buckets);
}

void installRowFingerprints(SqlSession& session) {
  // The second registration's -1 accepts any number of arguments; fingerprintStep checks the count
  // itself.
  constexpr int kFlags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
  requireInstalled(session, sqlite3_create_function_v2(session.handle(), "row_bucket", 2, kFlags, nullptr, rowBucketFunction,
                                            nullptr, nullptr, nullptr));
  requireInstalled(session, sqlite3_create_function_v2(session.handle(), "row_fingerprints", -1, kFlags, nullptr, nullptr,
                                            fingerprintStep, fingerprintFinal, nullptr));
}

std::vector<std::uint64_t> bucketFingerprintsOf(std::string_view text, unsigned buckets) {
  std::vector<std::uint64_t> sums(buckets, 0);
  // The empty text is what a NULL result reads as.
  if (text.empty()) return sums;
  if (text.size() != static_cast<std::size_t>(buckets) * 16)
    throw std::invalid_argument("Not the fingerprints of " + std::to_string(buckets) + " buckets");
  for (unsigned i = 0; i < buckets; ++i) {
    const auto* begin = text.data() + static_cast<std::size_t>(i) * 16;
    // Base 16 without a prefix: a "-" or a non-hex character inside the 16 stops the parse early
    // and fails the end check.
    const auto [end, error] = std::from_chars(begin, begin + 16, sums[i], 16);
    if (error != std::errc() || end != begin + 16) throw std::invalid_argument("Not a bucket's fingerprint");
  }
  return sums;
}

}  // namespace vandrelle
