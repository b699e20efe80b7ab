// A database connection: an SQLite file or a PostgreSQL server, chosen by the connection
// string's provider. Every value of a statement is bound ("?" marks it); identifiers that
// code builds into a statement go through QuoteIdentifier.
#pragma once

#include "db/DbExport.h"
#include "db/Rows.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace db {

enum class Schema { Tables, CharacterSets };

// Rows of a query read one at a time, for a forward-only reader: nothing is kept but the row
// at hand.
class PLATFORM_DB_EXPORT RowStream {
public:
    virtual ~RowStream() = default;
    // The next row into `row`; false at the end (error.code S_OK) or on a failure.
    virtual bool Next(std::vector<_variant_t>& row, Error& error) = 0;
};

class PLATFORM_DB_EXPORT Connection {
public:
    virtual ~Connection() = default;

    // Opens what the connection string names; null with the error filled on failure.
    static std::unique_ptr<Connection> Open(const std::wstring& connectionString, const std::wstring& user,
                                            const std::wstring& password, Error& error);
    static std::wstring QuoteIdentifier(const std::wstring& name);

    virtual bool IsOpen() const = 0;
    virtual void Close() = 0;
    // Runs one statement with its bound values; rows (may be null) receive what it produces.
    virtual bool Execute(const std::wstring& sql, const std::vector<_variant_t>& values, Rows* rows,
                         Error& error) = 0;
    // The same with the values where the caller keeps them: nothing is copied before binding.
    virtual bool ExecuteBound(std::wstring_view sql, const std::vector<const VARIANT*>& values, Rows* rows,
                              Error& error);
    // A query whose rows are read as they are needed: 1 with the columns in rows (no values)
    // and the stream set, 0 on a failure, -1 when the engine or the statement (one that
    // produces no rows) cannot be read so; nothing has run then.
    virtual int OpenStream(std::wstring_view sql, Rows& rows, std::unique_ptr<RowStream>& stream, Error& error);
    // The column that names a stored row uniquely within its table ("rowid", "ctid").
    virtual std::wstring RowKey() const = 0;
    // The rowset of a schema, with the restrictions (null: none) in the rowset's column order.
    bool OpenSchema(Schema schema, const std::vector<std::optional<std::wstring>>& restrictions, Rows& rows,
                    Error& error);
    // Every row of a table, found by its name.
    virtual bool OpenTable(const std::wstring& name, Rows& rows, Error& error);
    // Saves row index of rows (a new row when added) back to its table: the changed values only.
    virtual bool StoreRow(const std::wstring& table, const Rows& rows, size_t index, bool added,
                          const std::vector<_variant_t>& values, const std::vector<bool>& changed, Error& error);
    virtual bool DeleteRow(const std::wstring& table, const Rows& rows, size_t index, Error& error);

protected:
    virtual const wchar_t* SchemaQuery(Schema schema) const = 0;
    std::wstring RowMatch(const std::wstring& table, const Rows& rows, size_t index,
                          std::vector<_variant_t>& values) const;
};

} // namespace db
