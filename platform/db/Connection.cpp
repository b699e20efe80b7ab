/*
 * Opens a connection for the engine that the provider names and builds the SQL that the engines
 * share for schema rowsets, whole tables and single-row saves. Everything here ends in the
 * engine's own Execute, with values bound in the order of their question marks. A save or delete
 * finds its row by the values it was read with, so the caller must leave that row in Rows
 * unaltered until the statement has run. Schema restrictions are applied in memory, after the
 * query.
 */
#include "db/Connection.h"

#include "db/ConnectionString.h"
#include "db/PostgresConnection.h"
#include "db/SqliteConnection.h"
#include "db/WorkbookConnection.h"

#include <algorithm>
#include <cwctype>

namespace db {

int Connection::OpenStream(std::wstring_view, Rows&, std::unique_ptr<RowStream>&, Error&) { return -1; }

bool Connection::ExecuteBound(std::wstring_view sql, const std::vector<const VARIANT*>& values, Rows* rows,
                              Error& error)
{
    // Execute takes a vector of variants, so this default copies the values first. The pointers
    // are dereferenced unchecked and must not be null.
    std::vector<_variant_t> copies;
    copies.reserve(values.size());
    for (const VARIANT* value : values)
        copies.emplace_back(*value);
    return Execute(std::wstring(sql), copies, rows, error);
}
namespace {

std::wstring LowerText(std::wstring text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](wchar_t c) { return std::towlower(c); });
    return text;
}

bool RestrictionsMatch(const std::vector<_variant_t>& row, const std::vector<std::optional<std::wstring>>& restrictions)
{
    // Restrictions pair with columns by position, and those past the row's width are ignored. With
    // {none, none, "Orders"} a row passes when its third column is exactly "Orders", case
    // included.
    for (size_t i = 0; i < restrictions.size() && i < row.size(); ++i) {
        if (!restrictions[i])
            continue;
        // A null cell fails against a restriction that is given.
        if (row[i].vt != VT_BSTR || *restrictions[i] != row[i].bstrVal)
            return false;
    }
    return true;
}

} // namespace

std::unique_ptr<Connection> Connection::Open(const std::wstring& connectionString, const std::wstring& user,
                                             const std::wstring& password, Error& error)
{
    ConnectionString pairs;
    if (!pairs.Parse(connectionString)) {
        error = {kErrorsInCommand, L"The connection string is malformed.", false};
        return nullptr;
    }
    const std::wstring provider = LowerText(pairs.Get(L"Provider"));
    // A prefix test, so the version at the end of the provider name does not matter. A string
    // without a provider is also taken as naming a file.
    if (provider.rfind(L"microsoft.jet.oledb", 0) == 0 || provider.empty()) {
        if (LowerText(pairs.Get(L"Extended Properties")).find(L"excel") != std::wstring::npos)
            return WorkbookConnection::Open(pairs.Get(L"Data Source"), error);
        return SqliteConnection::Open(pairs.Get(L"Data Source"), error);
    }
    if (provider == L"postgresql")
        return PostgresConnection::Open(pairs, user, password, error);
    error = {kProviderNotFound, L"Provider cannot be found. It may not be properly installed.", false};
    return nullptr;
}

std::wstring Connection::QuoteIdentifier(const std::wstring& name)
{
    // A quote inside the name is doubled, so a"b becomes "a""b" and cannot end the identifier
    // early.
    std::wstring quoted = L"\"";
    for (wchar_t c : name) {
        quoted += c;
        if (c == L'"')
            quoted += L'"';
    }
    return quoted + L"\"";
}

bool Connection::OpenSchema(Schema schema, const std::vector<std::optional<std::wstring>>& restrictions, Rows& rows,
                            Error& error)
{
    Rows all;
    // The query fills a separate Rows, which leaves the caller's rows as they were when it fails.
    if (!Execute(SchemaQuery(schema), {}, &all, error))
        return false;
    rows.hasColumns = true;
    rows.columns = all.columns;
    rows.values.clear();
    for (auto& row : all.values)
        if (RestrictionsMatch(row, restrictions))
            rows.values.push_back(std::move(row));
    return true;
}

bool Connection::OpenTable(const std::wstring& name, Rows& rows, Error& error)
{
    return Execute(L"SELECT * FROM " + QuoteIdentifier(name), {}, &rows, error);
}

// The stored row a keyed row was read from, by its original values.
std::wstring Connection::RowMatch(const std::wstring& table, const Rows& rows, size_t index,
                                  std::vector<_variant_t>& values) const
{
    const std::wstring key = RowKey();
    // A plain "=" is not true between two nulls, so a row with a null column would not be found.
    // Both operators treat null as equal to null; the spelling depends on the engine, told by its
    // row key.
    const wchar_t* same = key == L"ctid" ? L" IS NOT DISTINCT FROM ?" : L" IS ?";
    std::wstring where;
    for (size_t i = 0; i < rows.columns.size(); ++i) {
        where += (i ? L" AND " : L"") + QuoteIdentifier(rows.columns[i].name) + same;
        values.push_back(rows.values[index][i]);
    }
    // LIMIT 1 picks one row when several hold identical values, so an update or delete touches a
    // single one of them.
    return key + L" = (SELECT " + key + L" FROM " + QuoteIdentifier(table) + L" WHERE " + where + L" LIMIT 1)";
}

bool Connection::StoreRow(const std::wstring& table, const Rows& rows, size_t index, bool added,
                          const std::vector<_variant_t>& buffer, const std::vector<bool>& changed, Error& error)
{
    std::wstring names, marks;
    std::vector<_variant_t> values;
    for (size_t i = 0; i < rows.columns.size(); ++i)
        if (changed[i]) {
            // One string serves both statements: for changed columns b and c it becomes "b", "c"
            // for an insert and "b" = ?, "c" = ? for an update.
            names += (names.empty() ? L"" : L", ") + QuoteIdentifier(rows.columns[i].name) + (added ? L"" : L" = ?");
            marks += marks.empty() ? L"?" : L", ?";
            values.push_back(buffer[i]);
        }
    const std::wstring quoted = QuoteIdentifier(table);
    // An empty column list is not valid in an INSERT, so a new row with nothing set takes the
    // DEFAULT VALUES form.
    if (added)
        return Execute(names.empty() ? L"INSERT INTO " + quoted + L" DEFAULT VALUES"
                                     : L"INSERT INTO " + quoted + L" (" + names + L") VALUES (" + marks + L")",
                       values, nullptr, error);
    if (names.empty())
        return true;
    // Must follow the loop: RowMatch appends its values behind those of SET, matching the order of
    // the question marks in the statement.
    const std::wstring where = RowMatch(table, rows, index, values);
    return Execute(L"UPDATE " + quoted + L" SET " + names + L" WHERE " + where, values, nullptr, error);
}

bool Connection::DeleteRow(const std::wstring& table, const Rows& rows, size_t index, Error& error)
{
    std::vector<_variant_t> values;
    const std::wstring where = RowMatch(table, rows, index, values);
    return Execute(L"DELETE FROM " + QuoteIdentifier(table) + L" WHERE " + where, values, nullptr, error);
}

} // namespace db
