/*
 * Builds transactions, turning a JSON null metadata into none, and makes changed copies through
 * copyWith.
 */
#include "app/models/transaction.h"

#include <utility>

#include "app/models/copy_field.h"

namespace vandrelle {

Transaction::Transaction(Fields fields) : fields_(std::move(fields)) {
  // After this, a Transaction never holds metadata that is present but JSON null.
  if (fields_.metadata && fields_.metadata->is_null()) fields_.metadata.reset();
}

Transaction Transaction::copyWith(const Changes& changes) const {
  Fields copy = fields_;
  replaceIfGiven(copy.accountId, changes.accountId);
  replaceIfGiven(copy.amount, changes.amount);
  replaceIfGiven(copy.category, changes.category);
  replaceIfGiven(copy.currency, changes.currency);
  replaceIfGiven(copy.date, changes.date);
  replaceIfGiven(copy.description, changes.description);
  replaceIfGiven(copy.isIncome, changes.isIncome);
  // Handled apart from replaceIfGiven so that a null metadata change keeps the field like an
  // absent one; copyWith cannot clear metadata.
  if (changes.metadata && !changes.metadata->is_null()) copy.metadata = changes.metadata;
  replaceIfGiven(copy.linkedHoldingId, changes.linkedHoldingId);
  return Transaction(std::move(copy));
}

}  // namespace vandrelle
