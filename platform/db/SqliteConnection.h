// An SQLite database file, opened only when it exists (never created by a connect).
#pragma once

#include "db/Connection.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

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
    bool ExecuteBound(std::wstring_view sql, const std::vector<const VARIANT*>& values, Rows* rows,
                      Error& error) override;
    int OpenStream(std::wstring_view sql, Rows& rows, std::unique_ptr<RowStream>& stream, Error& error) override;
    std::wstring RowKey() const override { return L"rowid"; }

protected:
    const wchar_t* SchemaQuery(Schema schema) const override;

private:
    explicit SqliteConnection(sqlite3* db) : m_db(db) {}
    void Fail(int status, Error& error) const;
    // A prepared statement for the text, kept for the next run of the same text.
    sqlite3_stmt* Prepared(std::wstring_view sql, Error& error);
    // A statement of its own, not kept: one statement only, text after it refused.
    sqlite3_stmt* PrepareOne(std::wstring_view sql, Error& error);
    int Bind(sqlite3_stmt* statement, int at, const VARIANT& value);
    sqlite3* m_db = nullptr;
    std::map<std::wstring, sqlite3_stmt*, std::less<>> m_prepared;
    std::map<std::wstring, sqlite3_stmt*, std::less<>>::iterator m_last = m_prepared.end();
    // The bound texts of the statement running: bound without a copy, unbound at its reset.
    std::vector<std::string> m_boundText;
};

} // namespace db
