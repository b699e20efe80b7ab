// An SQLite database file, opened only when it exists (never created by a connect).
#pragma once

#include "db/Connection.h"

#include <map>

struct sqlite3;
struct sqlite3_stmt;

namespace db {

class SqliteConnection final : public Connection {
public:
    static std::unique_ptr<Connection> Open(const std::wstring& path, Error& error);
    ~SqliteConnection() override;

    bool IsOpen() const override { return m_db != nullptr; }
    void Close() override;
    bool Execute(const std::wstring& sql, const std::vector<_variant_t>& values, Rows* rows, Error& error) override;
    std::wstring RowKey() const override { return L"rowid"; }

protected:
    const wchar_t* SchemaQuery(Schema schema) const override;

private:
    explicit SqliteConnection(sqlite3* db) : m_db(db) {}
    void Fail(int status, Error& error) const;
    // A prepared statement for the text, kept for the next run of the same text.
    sqlite3_stmt* Prepared(const std::wstring& sql, Error& error);
    sqlite3* m_db = nullptr;
    std::map<std::wstring, sqlite3_stmt*> m_prepared;
};

} // namespace db
