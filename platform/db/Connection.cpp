#include "db/Connection.h"

#include "db/ConnectionString.h"
#include "db/PostgresConnection.h"
#include "db/SqliteConnection.h"

#include <algorithm>
#include <cwctype>

namespace db {
namespace {

std::wstring LowerText(std::wstring text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](wchar_t c) { return std::towlower(c); });
    return text;
}

bool RestrictionsMatch(const std::vector<_variant_t>& row, const std::vector<std::optional<std::wstring>>& restrictions)
{
    for (size_t i = 0; i < restrictions.size() && i < row.size(); ++i) {
        if (!restrictions[i])
            continue;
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
    if (provider.rfind(L"microsoft.jet.oledb", 0) == 0 || provider.empty()) {
        if (LowerText(pairs.Get(L"Extended Properties")).find(L"excel") != std::wstring::npos) {
            error = {E_FAIL, L"Workbooks are opened through the workbook connection.", false};
            return nullptr;
        }
        return SqliteConnection::Open(pairs.Get(L"Data Source"), error);
    }
    if (provider == L"postgresql")
        return PostgresConnection::Open(pairs, user, password, error);
    error = {kProviderNotFound, L"Provider cannot be found. It may not be properly installed.", false};
    return nullptr;
}

std::wstring Connection::QuoteIdentifier(const std::wstring& name)
{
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

} // namespace db
