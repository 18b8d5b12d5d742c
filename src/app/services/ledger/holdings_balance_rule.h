#pragma once

#include <string>

#include "platform/sql/sql_session.h"
#include "app/services/ledger/rate_book.h"

namespace vandrelle {

// The balance rule of accounts that hold positions: the balance is the sum
// over the account's holdings, in store order, of units × price, converted
// from the holding's currency into the account's when the codes differ;
// debts (InvestmentHolding::isLiability) count negative. Only the balance
// column is written; an account without holdings gets 0. The transaction
// writes (balance_rule.h) write the same column from the transactions; the
// value written last stands.
//
// Throws std::runtime_error when the account does not exist, and
// MissingRates naming every conversion `rates` lacks, before anything is
// written.
//
// Threads: SQL worker only (inside a job).
void recalculateBalanceFromHoldings(SqlSession& session, const std::string& accountId, const RateBook& rates);

// The account's currency; throws the rule's error when it does not exist.
std::string requireAccountCurrency(SqlSession& session, const std::string& accountId);

}  // namespace vandrelle
