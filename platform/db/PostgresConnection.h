// A PostgreSQL server through libpq. Statements mark their values with "?", as the other
// engines do; they are numbered for the server and always sent apart from the text.
#pragma once

#include "db/Connection.h"

#include <map>

struct pg_conn;

namespace db {

class ConnectionString;

class PostgresConnection final : public Connection {
public:
    static std::unique_ptr<Connection> Open(const ConnectionString& pairs, const std::wstring& user,
                                            const std::wstring& password, Error& error);
    ~PostgresConnection() override;

    bool IsOpen() const override;
    void Close() override;
    bool Execute(const std::wstring& sql, const std::vector<_variant_t>& values, Rows* rows, Error& error) override;
    std::wstring RowKey() const override { return L"ctid"; }

protected:
    const wchar_t* SchemaQuery(Schema schema) const override;

private:
    explicit PostgresConnection(pg_conn* connection) : m_connection(connection) {}
    void Fail(Error& error) const;
    std::wstring TableName(unsigned int oid);
    pg_conn* m_connection = nullptr;
    std::map<unsigned int, std::wstring> m_tableNames;
};

} // namespace db
