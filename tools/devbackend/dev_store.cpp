#include "tools/devbackend/dev_store.h"

#include <sqlite3.h>

#include <memory>
#include <stdexcept>

#include "tools/devbackend/table_schema.h"

namespace vandrelle::devbackend {

// Finalizing in the deleter frees each prepared statement on return and on throw.
void DevStore::StatementDeleter::operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }

namespace {

constexpr char kSchema[] = R"sql(
CREATE TABLE IF NOT EXISTS users (
  id TEXT PRIMARY KEY,
  email TEXT UNIQUE,
  password_hash TEXT,
  is_anonymous INTEGER NOT NULL,
  email_confirmed_at TEXT,
  last_sign_in_at TEXT,
  created_at TEXT NOT NULL,
  updated_at TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS sessions (
  id TEXT PRIMARY KEY,
  user_id TEXT NOT NULL,
  aal TEXT NOT NULL,
  amr TEXT NOT NULL,
  created_at INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS refresh_tokens (
  token_hash TEXT PRIMARY KEY,
  session_id TEXT NOT NULL,
  user_id TEXT NOT NULL,
  revoked INTEGER NOT NULL DEFAULT 0);
CREATE TABLE IF NOT EXISTS factors (
  id TEXT PRIMARY KEY,
  user_id TEXT NOT NULL,
  friendly_name TEXT,
  factor_type TEXT NOT NULL,
  secret TEXT NOT NULL,
  status TEXT NOT NULL,
  created_at TEXT NOT NULL,
  updated_at TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS challenges (
  id TEXT PRIMARY KEY,
  factor_id TEXT NOT NULL,
  user_id TEXT NOT NULL,
  expires_at INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS flow_states (
  code_hash TEXT PRIMARY KEY,
  user_id TEXT NOT NULL,
  code_challenge TEXT NOT NULL,
  kind TEXT NOT NULL,
  expires_at INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS mailbox (
  id INTEGER PRIMARY KEY,
  email TEXT NOT NULL,
  kind TEXT NOT NULL,
  link TEXT NOT NULL,
  code TEXT NOT NULL,
  sent_at TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS missing_tables (name TEXT PRIMARY KEY);
)sql";

// Version 1 gave the data tables their columns; before it they were
// placeholders that no route wrote, so they are dropped and made anew.
constexpr int kSchemaVersion = 1;

// A sync row holds a document of tens of megabytes: in pages of 64 KB its
// overflow chain is 16 times shorter to write, to free when the row is
// replaced and to read back, and the cache holds a whole document. The page
// size takes effect in a new file only (before its write-ahead log).
constexpr char kStorageSetup[] =
    "PRAGMA page_size = 65536; PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL;\n"
    "PRAGMA cache_size = -65536;\n";

// The fixed tables that clearAll empties; the data tables come from tableSchemas instead.
constexpr const char* kAllTables[] = {"users",     "sessions", "refresh_tokens", "factors",
                                      "challenges", "flow_states", "mailbox",     "missing_tables"};


void bind(sqlite3_stmt* statement, int index, const nlohmann::json& value) {
  // Flags go in as 0 and 1, and arrays and objects are refused.
  if (value.is_null()) sqlite3_bind_null(statement, index);
  else if (value.is_number_integer()) sqlite3_bind_int64(statement, index, value.get<sqlite3_int64>());
  else if (value.is_number_float()) sqlite3_bind_double(statement, index, value.get<double>());
  else if (value.is_boolean()) sqlite3_bind_int64(statement, index, value.get<bool>() ? 1 : 0);
  else if (value.is_string()) {
    const auto& text = value.get_ref<const std::string&>();
    // The parameters outlive the statement's steps, so the text is not copied.
    sqlite3_bind_text64(statement, index, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
  } else throw std::invalid_argument("Only text, numbers, flags and null are stored");
}

}  // namespace

int StoredRow::columnCount() const { return sqlite3_column_count(statement_); }

const char* StoredRow::columnName(int column) const { return sqlite3_column_name(statement_, column); }

// Each row's storage type picks the JSON type, so one column can give different types in different
// rows.
nlohmann::json StoredRow::value(int column) const {
  switch (sqlite3_column_type(statement_, column)) {
    case SQLITE_NULL: return nullptr;
    case SQLITE_INTEGER: return sqlite3_column_int64(statement_, column);
    case SQLITE_FLOAT: return sqlite3_column_double(statement_, column);
    default: return std::string(textOf(column));  // a blob too, as its bytes
  }
}

std::optional<std::string_view> StoredRow::text(int column) const {
  // Only a TEXT value counts: an integer or null in the column gives nullopt, not its text form.
  if (sqlite3_column_type(statement_, column) != SQLITE_TEXT) return std::nullopt;
  return textOf(column);
}

std::string_view StoredRow::textOf(int column) const {
  // The text is fetched before its byte count so the count matches that text; the view lasts only
  // until the statement's next step, reset or finalize.
  const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
  return std::string_view(bytes, static_cast<std::size_t>(sqlite3_column_bytes(statement_, column)));
}

DevStore::DevStore(const std::filesystem::path& file) {
  // FULLMUTEX makes the connection serialize calls from any thread.
  if (sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                      nullptr) != SQLITE_OK) {
    // A failed open may still leave a handle, which must be closed; a null one means SQLite had no
    // memory for it.
    const std::string reason = db_ ? sqlite3_errmsg(db_) : "out of memory";
    sqlite3_close(db_);
    throw std::runtime_error("Cannot open the backend database " + file.string() + ": " + reason);
  }
  // Waits up to 5000 ms for another connection's lock before a statement fails as busy.
  sqlite3_busy_timeout(db_, 5000);
  // A write-ahead log commits without a sync per transaction; a test
  // server's data need not survive a power cut.
  const std::string setup = std::string(kStorageSetup) + upgradeStatements() +
                            kSchema + tableDefinitions() + "PRAGMA user_version = " + std::to_string(kSchemaVersion) +
                            ";";
  char* error = nullptr;
  if (sqlite3_exec(db_, setup.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
    const std::string reason = error ? error : "unknown error";
    sqlite3_free(error);
    sqlite3_close(db_);
    throw std::runtime_error("Cannot create the tables of " + file.string() + ": " + reason);
  }
}

std::string DevStore::upgradeStatements() {
  sqlite3_stmt* raw = nullptr;
  // If the version cannot be read, it is taken as current and nothing is dropped; a new file reads
  // 0, so its drops meet no tables and change nothing.
  int version = kSchemaVersion;
  if (sqlite3_prepare_v2(db_, "PRAGMA user_version", -1, &raw, nullptr) == SQLITE_OK) {
    Statement statement(raw);
    if (sqlite3_step(raw) == SQLITE_ROW) version = sqlite3_column_int(raw, 0);
  }
  if (version >= kSchemaVersion) return "";
  std::string drops;
  // Only the data tables drop; users, sessions and the other fixed tables keep their rows.
  for (const auto& table : dataTables()) drops += "DROP TABLE IF EXISTS " + table + ";\n";
  return drops;
}

DevStore::~DevStore() { sqlite3_close(db_); }

int DevStore::execute(const std::string& sql, const Params& params) {
  // The count is sqlite3_changes, the rows of the latest INSERT, UPDATE or DELETE; for a statement
  // that changes none, such as BEGIN, it is left over from that earlier one.
  query(sql, params);
  return sqlite3_changes(db_);
}

void DevStore::executeMany(const std::string& sql, const std::vector<Params>& rows) {
  Statement statement = prepare(sql);
  for (const auto& params : rows) {
    // Each row gets a reset and cleared bindings, so a row with fewer parameters leaves the rest
    // NULL, not the values of the row before; with no rows, nothing steps.
    sqlite3_reset(statement.get());
    sqlite3_clear_bindings(statement.get());
    for (std::size_t i = 0; i < params.size(); ++i) bind(statement.get(), static_cast<int>(i + 1), params[i]);
    const int step = sqlite3_step(statement.get());
    // Only here does a constraint failure become StoreConstraintError; execute and query throw
    // runtime_error for it.
    if (step == SQLITE_CONSTRAINT) throw StoreConstraintError(sqlite3_errmsg(db_));
    if (step != SQLITE_DONE) throw std::runtime_error(std::string("SQL error: ") + sqlite3_errmsg(db_));
  }
}

DevStore::Statement DevStore::prepare(const std::string& sql) {
  sqlite3_stmt* raw = nullptr;
  // Only the first statement in `sql` is prepared; any text after it is ignored.
  if (sqlite3_prepare_v2(db_, sql.c_str(), static_cast<int>(sql.size()), &raw, nullptr) != SQLITE_OK)
    throw std::runtime_error(std::string("SQL error: ") + sqlite3_errmsg(db_));
  return Statement(raw);
}

std::vector<nlohmann::json> DevStore::query(const std::string& sql, const Params& params) {
  std::vector<nlohmann::json> rows;
  forEachRow(sql, params, [&rows](const StoredRow& stored) {
    nlohmann::json row = nlohmann::json::object();
    for (int c = 0; c < stored.columnCount(); ++c) row[stored.columnName(c)] = stored.value(c);
    rows.push_back(std::move(row));
  });
  return rows;
}

void DevStore::forEachRow(const std::string& sql, const Params& params,
                          const std::function<void(const StoredRow&)>& onRow) {
  Statement statement = prepare(sql);
  sqlite3_stmt* raw = statement.get();
  for (std::size_t i = 0; i < params.size(); ++i) bind(raw, static_cast<int>(i + 1), params[i]);
  // One StoredRow over the same statement serves every row, so onRow reads the current row and
  // must not keep its text views past the call.
  const StoredRow row(raw);
  for (;;) {
    const int step = sqlite3_step(raw);
    if (step == SQLITE_DONE) return;
    if (step != SQLITE_ROW) throw std::runtime_error(std::string("SQL error: ") + sqlite3_errmsg(db_));
    onRow(row);
  }
}

nlohmann::json DevStore::queryOne(const std::string& sql, const Params& params) {
  auto rows = query(sql, params);
  // JSON null when nothing matches.
  return rows.empty() ? nlohmann::json() : std::move(rows.front());
}

SqlCommitMark DevStore::commitMark() {
  // ownChanges counts this connection's own changes, and data_version moves when another
  // connection commits, so together two marks tell whether anything changed between them.
  return SqlCommitMark{.ownChanges = sqlite3_total_changes64(db_),
                       .dataVersion = queryOne("PRAGMA data_version")["data_version"].get<std::int64_t>()};
}

const std::vector<std::string>& DevStore::dataTables() {
  // Built once on first use from tableSchemas; the initialization of a function-local static is
  // thread-safe.
  static const std::vector<std::string> tables = [] {
    std::vector<std::string> names;
    for (const auto& table : tableSchemas()) names.push_back(table.name);
    return names;
  }();
  return tables;
}

void DevStore::clearAll() {
  // Deletes rows but keeps the tables and the schema version, and opens no transaction of its own.
  for (const char* table : kAllTables) execute(std::string("DELETE FROM ") + table);
  for (const auto& table : dataTables()) execute("DELETE FROM " + table);
}

// IMMEDIATE takes the write lock at the start, so a busy wait happens here and not partway through
// the transaction.
void DevStore::begin() { execute("BEGIN IMMEDIATE"); }
void DevStore::commit() { execute("COMMIT"); }
void DevStore::rollback() {
  // Runs through sqlite3_exec with its result ignored, so it never throws, even when no
  // transaction is open.
  sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
}

}  // namespace vandrelle::devbackend
