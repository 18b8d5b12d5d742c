#pragma once

#include <functional>
#include <string>

#include "app/widgets/labeled_text_field.h"

namespace vandrelle {

// The options of a money field of the budgeting sheets: decimal input with
// `sign` (such as "+"), the currency's symbol and a space before the amount;
// Enter runs `onSubmit`.
//
// Threads: any.
LabeledTextField::Options moneyField(const std::string& currency, std::function<void()> onSubmit,
                                     const std::string& sign = "");

}  // namespace vandrelle
