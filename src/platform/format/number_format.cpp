/*
 * Formats whole amounts with one ICU "#,##0" formatter per thread, built on first use with en_US
 * symbols. The value is rounded before ICU sees it, so ICU's own rounding mode has nothing left to
 * round.
 */
#include "platform/format/number_format.h"

#include <unicode/decimfmt.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <cmath>
#include <memory>
#include <stdexcept>

#include "platform/format/rounding.h"

namespace vandrelle {
namespace {

// ICU formatters are not safe to share between threads; one per thread.
icu::DecimalFormat& wholeAmountFormat() {
  thread_local std::unique_ptr<icu::DecimalFormat> format = [] {
    UErrorCode status = U_ZERO_ERROR;
    icu::DecimalFormatSymbols symbols(icu::Locale::getUS(), status);
    auto made = std::make_unique<icu::DecimalFormat>(icu::UnicodeString("#,##0"), symbols, status);
    // A throw here escapes the thread_local's initializer, so that thread's formatter stays
    // unbuilt and its next call tries to build it again.
    if (U_FAILURE(status)) throw std::runtime_error(std::string("ICU cannot build \"#,##0\": ") + u_errorName(status));
    return made;
  }();
  return *format;
}

}  // namespace

std::string formatWholeAmount(double value) {
  if (!std::isfinite(value)) throw std::domain_error("cannot format an amount that is not a finite number");
  icu::UnicodeString text;
  wholeAmountFormat().format(roundHalfAwayFromZero(value), text);
  std::string out;
  text.toUTF8String(out);
  return out;
}

}  // namespace vandrelle
