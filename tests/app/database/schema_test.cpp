/*
 * Checks the store's schema in two ways: an AppDatabase opened in a temporary data home runs one
 * statement, and the resulting file is inspected through SqliteFile; and schemaTables() is
 * compared entry by entry with a hand-written list. kExpectedTables drives both tests. Its names
 * give the expected table set, and its CREATE texts must equal both the in-code statements and,
 * after storedForm, what sqlite_master holds. Changing a column therefore means editing its text
 * here, and the file test also pins the index names and a user version of 11.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/app/database/sqlite_file.h"
#include "app/database/app_database.h"
#include "tests/support/temp_data_home.h"

namespace vandrelle {
namespace {

using testkit::SqliteFile;
using testkit::TempDataHome;

// One table's name and its exact CREATE text; the name is also what sqlite_master is queried by,
// so the two must agree.
struct ExpectedTable {
  const char* name;
  // Each text contains "IF NOT EXISTS " once and ends in ';', which storedForm relies on.
  const char* create;
};

// The CREATE TABLE texts of the store, written out in full.
const ExpectedTable kExpectedTables[] = {
    {"accounts",
     R"(CREATE TABLE IF NOT EXISTS "accounts" ("id" TEXT NOT NULL, "name" TEXT NOT NULL, "type" TEXT NOT NULL, )"
     R"("balance" REAL NOT NULL DEFAULT 0.0, "currency" TEXT NOT NULL DEFAULT 'EUR', )"
     R"("institution" TEXT NULL DEFAULT '', "last_synced" TEXT NULL, "asset_class" TEXT NOT NULL DEFAULT 'cash', )"
     R"("region" TEXT NOT NULL DEFAULT 'global', "country_code" TEXT NOT NULL DEFAULT '', )"
     R"("target_allocation_pct" REAL NOT NULL DEFAULT 0.0, PRIMARY KEY ("id"));)"},
    {"investment_holdings",
     R"(CREATE TABLE IF NOT EXISTS "investment_holdings" ("id" TEXT NOT NULL, )"
     R"("account_id" TEXT NOT NULL REFERENCES accounts (id) ON DELETE CASCADE, "symbol" TEXT NOT NULL, )"
     R"("name" TEXT NOT NULL, "asset_class" TEXT NOT NULL DEFAULT 'stocks', "region" TEXT NOT NULL DEFAULT 'global', )"
     R"("country_code" TEXT NOT NULL DEFAULT '', "sector" TEXT NOT NULL DEFAULT '', )"
     R"("units" REAL NOT NULL DEFAULT 0.0, "price" REAL NOT NULL DEFAULT 0.0, )"
     R"("currency" TEXT NOT NULL DEFAULT 'EUR', "cost_basis" REAL NOT NULL DEFAULT 0.0, )"
     R"("appreciation_rate" REAL NULL, "appreciation_rate_period" TEXT NULL, "last_updated" TEXT NULL, )"
     R"("acquisition_date" TEXT NULL, PRIMARY KEY ("id"));)"},
    {"transactions",
     R"(CREATE TABLE IF NOT EXISTS "transactions" ("id" TEXT NOT NULL, )"
     R"("account_id" TEXT NOT NULL REFERENCES accounts (id) ON DELETE CASCADE, "amount" REAL NOT NULL, )"
     R"("date" TEXT NOT NULL, "description" TEXT NOT NULL, "category" TEXT NOT NULL DEFAULT 'Others', )"
     R"("is_income" INTEGER NOT NULL DEFAULT 0 CHECK ("is_income" IN (0, 1)), )"
     R"("currency" TEXT NOT NULL DEFAULT 'EUR', "original_description" TEXT NULL, )"
     R"("is_reconciled" INTEGER NOT NULL DEFAULT 0 CHECK ("is_reconciled" IN (0, 1)), )"
     R"("receipt_path" TEXT NULL, "tags" TEXT NOT NULL DEFAULT '', "metadata" TEXT NULL, )"
     R"("linked_holding_id" TEXT NULL REFERENCES investment_holdings (id) ON DELETE SET NULL, PRIMARY KEY ("id"));)"},
    {"budgets",
     R"(CREATE TABLE IF NOT EXISTS "budgets" ("id" TEXT NOT NULL, "category" TEXT NOT NULL, )"
     R"("monthly_limit" REAL NOT NULL DEFAULT 0.0, "currency" TEXT NOT NULL DEFAULT 'EUR', )"
     R"("period_type" TEXT NOT NULL DEFAULT 'monthly', "rollover_amount" REAL NOT NULL DEFAULT 0.0, )"
     R"("alert_thresholds" TEXT NOT NULL DEFAULT '75,90,100', )"
     R"("is_envelope_budget" INTEGER NOT NULL DEFAULT 0 CHECK ("is_envelope_budget" IN (0, 1)), PRIMARY KEY ("id"));)"},
    {"recurring_transactions",
     R"(CREATE TABLE IF NOT EXISTS "recurring_transactions" ("id" TEXT NOT NULL, )"
     R"("account_id" TEXT NOT NULL REFERENCES accounts (id) ON DELETE CASCADE, "amount" REAL NOT NULL, )"
     R"("description" TEXT NOT NULL, "category" TEXT NOT NULL DEFAULT 'Others', )"
     R"("is_income" INTEGER NOT NULL DEFAULT 0 CHECK ("is_income" IN (0, 1)), )"
     R"("currency" TEXT NOT NULL DEFAULT 'EUR', "frequency" TEXT NOT NULL DEFAULT 'monthly', )"
     R"("next_date" TEXT NOT NULL, "is_active" INTEGER NOT NULL DEFAULT 1 CHECK ("is_active" IN (0, 1)), )"
     R"("linked_holding_id" TEXT NULL REFERENCES investment_holdings (id) ON DELETE SET NULL, PRIMARY KEY ("id"));)"},
    {"savings_goals",
     R"(CREATE TABLE IF NOT EXISTS "savings_goals" ("id" TEXT NOT NULL, "name" TEXT NOT NULL, )"
     R"("target_amount" REAL NOT NULL DEFAULT 0.0, "current_amount" REAL NOT NULL DEFAULT 0.0, )"
     R"("target_date" TEXT NULL, "currency" TEXT NOT NULL DEFAULT 'EUR', )"
     R"("color_value" INTEGER NOT NULL DEFAULT 4287322667, "icon_code_point" INTEGER NOT NULL DEFAULT 58713, )"
     R"(PRIMARY KEY ("id"));)"},
    {"linked_accounts",
     R"(CREATE TABLE IF NOT EXISTS "linked_accounts" ("id" TEXT NOT NULL, "provider" TEXT NOT NULL, )"
     R"("provider_connection_id" TEXT NOT NULL, "provider_account_id" TEXT NOT NULL, )"
     R"("local_account_id" TEXT NOT NULL REFERENCES accounts (id) ON DELETE CASCADE, )"
     R"("institution_name" TEXT NOT NULL, "institution_logo" TEXT NULL DEFAULT '', "last_synced" TEXT NULL, )"
     R"("status" TEXT NOT NULL DEFAULT 'active', PRIMARY KEY ("id"));)"},
    {"account_snapshots",
     R"(CREATE TABLE IF NOT EXISTS "account_snapshots" ("id" TEXT NOT NULL, )"
     R"("account_id" TEXT NOT NULL REFERENCES accounts (id) ON DELETE CASCADE, "month" TEXT NOT NULL, )"
     R"("balance" REAL NOT NULL, "currency" TEXT NOT NULL DEFAULT 'EUR', "source" TEXT NOT NULL DEFAULT 'auto', )"
     R"(PRIMARY KEY ("id"));)"},
    {"holding_snapshots",
     R"(CREATE TABLE IF NOT EXISTS "holding_snapshots" ("id" TEXT NOT NULL, )"
     R"("holding_id" TEXT NOT NULL REFERENCES investment_holdings (id) ON DELETE CASCADE, "month" TEXT NOT NULL, )"
     R"("units" REAL NOT NULL, "price_per_unit" REAL NOT NULL, "currency" TEXT NOT NULL DEFAULT 'EUR', )"
     R"("source" TEXT NOT NULL DEFAULT 'auto', PRIMARY KEY ("id"));)"},
    {"asset_price_cache",
     R"(CREATE TABLE IF NOT EXISTS "asset_price_cache" ("ticker" TEXT NOT NULL, "asset_class" TEXT NOT NULL, )"
     R"("date" TEXT NOT NULL, "price" REAL NOT NULL, "last_updated" TEXT NOT NULL, )"
     R"(PRIMARY KEY ("ticker", "asset_class", "date"));)"},
};

// SQLite keeps a CREATE TABLE text without "IF NOT EXISTS" and the final ";".
std::string storedForm(std::string create) {
  // The trailing space is part of the clause, so removing it leaves one space: 'CREATE TABLE IF
  // NOT EXISTS "budgets" (...);' becomes 'CREATE TABLE "budgets" (...)'.
  const std::string clause = "IF NOT EXISTS ";
  // If a text lacked the clause, find would return npos and erase would throw std::out_of_range,
  // ending the test with an exception.
  create.erase(create.find(clause), clause.size());
  // Drops the last character, which for every entry here is the ';'.
  create.pop_back();
  return create;
}

TEST(AppDatabase, FirstStatementCreatesTheSchemaInAFreshDataHome) {
  TempDataHome home;
  // The file the store is expected to create inside the temporary home's support directory.
  const auto file = home.supportDirectory() / "vandrelle_drift.db";
  {
    // The check below requires that constructing the database does not create the file; only
    // running a statement may.
    AppDatabase database(openConnection());
    EXPECT_FALSE(std::filesystem::exists(file)) << "opened before the first statement";
    // wait() blocks until the job has run, so the schema step is complete before the block ends.
    database.run([](SqlSession& session) { session.queryOne("SELECT 1"); }).wait();
  }
  // The AppDatabase was destroyed at the end of the block above, so everything below reads the
  // file from a separate connection.
  ASSERT_TRUE(std::filesystem::exists(file));

  SqliteFile sqlite(file);
  // tables() returns names ordered by name, while kExpectedTables is in creation order, so the
  // expected names are sorted to match.
  std::vector<std::string> expectedNames;
  for (const auto& table : kExpectedTables) expectedNames.push_back(table.name);
  std::sort(expectedNames.begin(), expectedNames.end());
  EXPECT_EQ(expectedNames, sqlite.tables());
  // Only explicit indexes appear, sorted by name; SQLite's automatic primary-key indexes have NULL
  // sql and are filtered out by indexes().
  EXPECT_EQ((std::vector<std::string>{"idx_account_snapshots_account_id", "idx_account_snapshots_month",
                                      "idx_transactions_account_id", "idx_transactions_category",
                                      "idx_transactions_date", "idx_transactions_is_income"}),
            sqlite.indexes());
  EXPECT_EQ(11, sqlite.userVersion());
  for (const auto& table : kExpectedTables) {
    // The table name goes into the query inside single quotes as is, so names here must not
    // contain a quote; the trailing << labels any failure with the table.
    EXPECT_EQ(storedForm(table.create),
              sqlite.text(std::string("SELECT sql FROM sqlite_master WHERE name = '") + table.name + "'"))
        << table.name;
  }
}

// Checks that the in-code list has the same tables in the same creation order, comparing the raw
// statements with IF NOT EXISTS and ';' still present, unlike the file test.
TEST(Schema, TablesComeInCreationOrderWithTheirStatements) {
  const auto& tables = schemaTables();
  // ASSERT stops the test if the counts differ, so kExpectedTables[i] in the loop stays in bounds.
  ASSERT_EQ(std::size(kExpectedTables), tables.size());
  for (std::size_t i = 0; i < tables.size(); ++i) {
    EXPECT_EQ(kExpectedTables[i].name, tables[i]->name());
    EXPECT_EQ(kExpectedTables[i].create, tables[i]->createStatement()) << tables[i]->name();
  }
}

}  // namespace
}  // namespace vandrelle
