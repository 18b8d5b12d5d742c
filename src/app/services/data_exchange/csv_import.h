#pragma once

#include <string>
#include <string_view>

#include "app/services/data_exchange/csv_holding_import_result.h"
#include "app/services/data_exchange/csv_transaction_import_result.h"
#include "platform/async/row_progress.h"
#include "platform/async/task.h"

// The CSV importers' engine: reading a file's text into new records and
// writing what was read. The file step that asks the user for a file is the
// screens' (CsvImportService, screens/data/).
//
// Nothing is half imported: reading a text only reads the store, and the
// write step makes every change of an import in one database transaction.
//
// Threads: any; the work runs off the main loop.
namespace vandrelle::csv_import {

// Transactions import.
// Reads a file of bank-style rows (transaction_row_reader.h) against the
// store as it is when the call is made: its accounts, holdings, stored
// transactions and the user's keyword rules. Writes nothing. A text of
// fewer than two rows gives the empty result. Fails when the store fails,
// and for a date cell that counts milliseconds beyond the dates an import
// reads.
Task<CsvTransactionImportResult> parseCSV(std::string text);
// Writes a read result in one database transaction: creates and retypes
// its accounts, inserts its transactions (each account's balance and every
// linked holding's timeline follow) and, when it has any, links the stored
// transactions whose pending holding link now finds its holding; then,
// once committed, stores its keyword rules when there are any. Gives the
// number of transactions linked. On failure before the commit, every table
// and preference stays as it was. `progress` hears, from the worker, the
// file's data rows done (each written, or needing no write) of all of them:
// before each transaction is written, and all once the last is.
Task<int> saveImport(CsvTransactionImportResult result, RowProgress progress = {});

// The text by which a row is recognised as already imported: the date,
// the description lower-cased with each run of white space one space and
// no space at either end, the amount with two decimals, the direction and
// the account id, joined by "|" ("2024-03-05|coop lombardia|12.50|false|<id>").
std::string transactionKey(std::string_view accountId, std::string_view dateText, std::string_view description,
                           bool isIncome, double amount);
// A holding's symbol, name or account name in the form links compare
// (holdingLinkKey, pending_holding_links.h).
std::string normalizeLinkKey(std::string_view text);

// Holdings import (holdings_csv_import.cpp).
// Merges the text of a holdings file into the store as one ledger job
// inside one database transaction (HoldingImportReader,
// applyHoldingImport): a text of fewer than two rows gives every count 0,
// and any failure rolls everything back and fails the task. Like every
// ledger write it runs again when balances need rates not yet fetched,
// keeping nothing of the store between attempts. No price is looked up.
// `progress` hears, from the worker, the data rows gone through of the
// file's data rows (applyHoldingImport).
Task<CsvHoldingImportResult> parseHoldingsCSV(std::string text, RowProgress progress = {});

}  // namespace vandrelle::csv_import
