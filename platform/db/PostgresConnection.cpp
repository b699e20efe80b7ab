/*
 * Runs statements on a PostgreSQL server through libpq and turns its text results into variants.
 * Open builds the keyword arrays and hands the session to a PostgresConnection, which owns it
 * until Close. Execute converts the bound values, renumbers the question marks, sends both and
 * then reads the whole result into Rows. Column tables arrive as numbers, which TableName resolves
 * with a second query and remembers for the connection. Failures go through Fail, which tells a
 * lost session from a statement that merely failed.
 */
#include "db/PostgresConnection.h"

#include "db/ConnectionString.h"
#include "db/ValueText.h"

#include <libpq-fe.h>

#include <charconv>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace db {
namespace {

// Type numbers of PostgreSQL's built-in types, as results report them and as parameters declare
// them.
constexpr Oid kBoolOid = 16, kByteaOid = 17, kInt8Oid = 20, kInt2Oid = 21, kInt4Oid = 23, kFloat4Oid = 700,
              kFloat8Oid = 701, kNumericOid = 1700, kDateOid = 1082, kTimestampOid = 1114, kTimestampTzOid = 1184;

// "?" marks outside quotes, identifiers and comments become $1, $2 ...
std::string NumberedParameters(const std::string& sql)
{
    std::string out;
    int next = 1;
    for (size_t i = 0; i < sql.size(); ++i) {
        const char c = sql[i];
        // Quoted text is copied whole, so a "?" in it stays: a = ? AND b = '?' becomes a = $1 AND
        // b = '?'. A doubled quote needs no case of its own, since 'it''s' reads as two quoted
        // pieces side by side. Without a closing quote the rest of the text is copied.
        if (c == '\'' || c == '"') {
            const size_t end = sql.find(c, i + 1);
            const size_t stop = end == std::string::npos ? sql.size() : end + 1;
            out.append(sql, i, stop - i);
            // The loop's own increment then lands on the first character after the copied piece.
            i = stop - 1;
        } else if (c == '-' && i + 1 < sql.size() && sql[i + 1] == '-') {
            const size_t end = sql.find('\n', i);
            const size_t stop = end == std::string::npos ? sql.size() : end;
            out.append(sql, i, stop - i);
            i = stop - 1;
        } else if (c == '?') {
            out += '$' + std::to_string(next++);
        } else {
            out += c;
        }
    }
    return out;
}

_variant_t NullVariant()
{
    _variant_t null;
    null.vt = VT_NULL;
    return null;
}

_variant_t FieldValue(const PGresult* result, int row, int column)
{
    // Tested first because libpq returns an empty string for a null, which would otherwise pass
    // for an empty text.
    if (PQgetisnull(result, row, column))
        return NullVariant();
    const char* text = PQgetvalue(result, row, column);
    const size_t length = static_cast<size_t>(PQgetlength(result, row, column));
    // Results are requested in text format, so numbers and booleans come as characters and are
    // parsed here. Types without a case go on to the text handling below.
    switch (PQftype(result, column)) {
    case kBoolOid: return _variant_t(text[0] == 't');
    case kInt2Oid: return _variant_t(static_cast<short>(std::atoi(text)));
    case kInt4Oid: return _variant_t(static_cast<long>(std::atol(text)));
    case kInt8Oid: return _variant_t(static_cast<long long>(std::atoll(text)));
    case kFloat4Oid: case kFloat8Oid: {
        double value = 0;  // the server's "." whatever the locale; NaN and infinities as text
        const auto parsed = std::from_chars(text, text + length, value);
        if (parsed.ec == std::errc() && parsed.ptr == text + length)
            return _variant_t(value);
        break;
    }
    case kByteaOid: {
        size_t size = 0;
        // PQunescapeBytea allocates the buffer, and it has to be released with PQfreemem. It
        // returns null when memory runs out.
        std::unique_ptr<unsigned char, decltype(&PQfreemem)> bytes(
            PQunescapeBytea(reinterpret_cast<const unsigned char*>(text), &size), &PQfreemem);
        if (!bytes)
            _com_issue_error(E_OUTOFMEMORY);
        return ByteArray(bytes.get(), size);
    }
    default: break;
    }
    // The text itself is the fallback: a numeric or date that the conversion below rejects, such
    // as the timestamp "infinity", is returned as a string instead of failing the row.
    _variant_t value(WideOf(text, length).c_str());
    const Oid type = PQftype(result, column);
    const VARTYPE wanted = type == kNumericOid ? VT_DECIMAL
                           : (type == kDateOid || type == kTimestampOid || type == kTimestampTzOid) ? VT_DATE
                                                                                                   : VT_BSTR;
    if (wanted != VT_BSTR) {
        // "YYYY-MM-DD HH:MM:SS" is 19 characters long. Cutting there drops fractions of a second
        // and the zone offset, leaving the clock time as the server wrote it. A numeric is
        // converted at its full length.
        _variant_t head(WideOf(text, type == kNumericOid ? length : std::min<size_t>(length, 19)).c_str());
        VARIANT converted;
        VariantInit(&converted);
        if (SUCCEEDED(VariantChangeType(&converted, &head, 0, wanted)))
            return _variant_t(converted);
    }
    return value;
}

// Lets a unique_ptr release a result with PQclear on every way out of a function.
struct ResultCloser {
    void operator()(PGresult* result) const { PQclear(result); }
};

} // namespace

std::unique_ptr<Connection> PostgresConnection::Open(const ConnectionString& pairs, const std::wstring& user,
                                                     const std::wstring& password, Error& error)
{
    // Keywords and values go to libpq as separate arrays: nothing is parsed out of joined text.
    const std::pair<const char*, const wchar_t*> map[] = {
        {"host", L"Host"}, {"port", L"Port"}, {"dbname", L"Database"}, {"sslmode", L"SSL Mode"}};
    std::vector<std::string> keys, values;
    // Only keys present in the string are passed on; libpq fills in its own defaults for the
    // others.
    for (const auto& [keyword, name] : map)
        if (pairs.Has(name)) {
            keys.emplace_back(keyword);
            values.push_back(Utf8Of(pairs.Get(name)));
        }
    // The user argument wins over "User ID" in the string. The password is taken from the argument
    // alone.
    const std::wstring id = !user.empty() ? user : pairs.Get(L"User ID");
    if (!id.empty()) {
        keys.emplace_back("user");
        values.push_back(Utf8Of(id));
    }
    if (!password.empty()) {
        keys.emplace_back("password");
        values.push_back(Utf8Of(password));
    }
    keys.emplace_back("connect_timeout");
    values.emplace_back("30");
    // The pointers are taken after both string lists are complete. Adding a string later could
    // move the others and leave these pointers dangling.
    std::vector<const char*> keyArray, valueArray;
    for (size_t i = 0; i < keys.size(); ++i) {
        keyArray.push_back(keys[i].c_str());
        valueArray.push_back(values[i].c_str());
    }
    // libpq reads the arrays up to a null keyword, so the terminator is required.
    keyArray.push_back(nullptr);
    valueArray.push_back(nullptr);
    // The object owns the handle from here on. A failed attempt also yields a handle that needs
    // PQfinish, and the destructor takes care of that on the error return.
    std::unique_ptr<PostgresConnection> connection(
        new PostgresConnection(PQconnectdbParams(keyArray.data(), valueArray.data(), 0)));
    if (!connection->m_connection || PQstatus(connection->m_connection) != CONNECTION_OK) {
        connection->Fail(error);
        error.code = E_FAIL;
        return nullptr;
    }
    // Statements and results are converted as UTF-8 throughout, so the session has to use it
    // whatever the server's default is.
    PQsetClientEncoding(connection->m_connection, "UTF8");
    return connection;
}

PostgresConnection::~PostgresConnection()
{
    Close();
}

bool PostgresConnection::IsOpen() const
{
    // PQstatus gives the state libpq last saw and sends nothing, so a dropped session shows up
    // after the next failing call.
    return m_connection && PQstatus(m_connection) == CONNECTION_OK;
}

void PostgresConnection::Close()
{
    if (m_connection)
        PQfinish(m_connection);
    // The null lets Close run again, as the destructor does after an explicit call.
    m_connection = nullptr;
}

void PostgresConnection::Fail(Error& error) const
{
    const char* text = m_connection ? PQerrorMessage(m_connection) : "out of memory";
    std::wstring message = WideOf(text, std::strlen(text));
    // libpq ends its messages with a newline.
    while (!message.empty() && (message.back() == L'\n' || message.back() == L' '))
        message.pop_back();
    error.text = message;
    error.connectionLost = !m_connection || PQstatus(m_connection) != CONNECTION_OK;
    error.code = error.connectionLost ? E_FAIL : kErrorsInCommand;
}

bool PostgresConnection::Execute(const std::wstring& sql, const std::vector<_variant_t>& values, Rows* rows,
                                 Error& error)
{
    if (!m_connection) {
        error = {E_FAIL, L"The connection is closed.", true};
        return false;
    }
    // These arrays run parallel, with one entry per value. They get their full size up front
    // because pointers holds addresses inside texts and bytes that must stay valid until the call
    // to the server returns.
    std::vector<std::string> texts(values.size());
    std::vector<std::vector<unsigned char>> bytes(values.size());
    std::vector<const char*> pointers(values.size());
    std::vector<int> lengths(values.size()), formats(values.size());
    std::vector<Oid> types(values.size());
    for (size_t i = 0; i < values.size(); ++i) {
        if (IsNullValue(values[i])) {
            // A null pointer is how libpq is told of an SQL null.
            pointers[i] = nullptr;
        } else if (BytesOf(values[i], bytes[i])) {
            // Bytes go in binary format with their type stated. Other values go as text with type
            // 0, which leaves the server to infer the type from the statement.
            types[i] = kByteaOid;
            formats[i] = 1;
            lengths[i] = static_cast<int>(bytes[i].size());
            // An empty vector may have a null data pointer, which would be sent as an SQL null;
            // the empty string keeps a zero-length value distinct.
            pointers[i] = bytes[i].empty() ? "" : reinterpret_cast<const char*>(bytes[i].data());
        } else if (BoundText(values[i], texts[i])) {
            pointers[i] = texts[i].c_str();
            lengths[i] = static_cast<int>(texts[i].size());
        } else {
            error = {kErrorsInCommand, L"A bound value has a type that cannot be stored.", false};
            return false;
        }
    }
    const std::string text = NumberedParameters(Utf8Of(sql));
    std::unique_ptr<PGresult, ResultCloser> result(
        PQexecParams(m_connection, text.c_str(), static_cast<int>(values.size()), types.data(), pointers.data(),
                     lengths.data(), formats.data(), 0));
    const ExecStatusType status = result ? PQresultStatus(result.get()) : PGRES_FATAL_ERROR;
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
        Fail(error);
        // A server that shuts down or drops the session answers with a connection-class state
        // before libpq itself sees the socket close. A protocol violation (too few bound values)
        // is of that class too, but the session goes on.
        const char* state = result ? PQresultErrorField(result.get(), PG_DIAG_SQLSTATE) : nullptr;
        // The state decides whether the session is lost: "57P01" marks it lost, while "23505", a
        // duplicate key, leaves the connection in use. An error without any state did not come
        // from the server's answer and counts as lost.
        const bool sessionGoesOn = state && std::strcmp(state, "08P01") == 0 && PQstatus(m_connection) == CONNECTION_OK;
        if (!sessionGoesOn && (!state || std::strncmp(state, "08", 2) == 0 || std::strncmp(state, "57P", 3) == 0)) {
            error.connectionLost = true;
            error.code = E_FAIL;
        }
        return false;
    }
    if (!rows)
        return true;
    *rows = Rows();
    // Tells a query that found no rows from a command that returns no rowset.
    rows->hasColumns = status == PGRES_TUPLES_OK;
    const int columns = PQnfields(result.get());
    for (int c = 0; c < columns; ++c) {
        const char* name = PQfname(result.get(), c);
        // TableName may run its own query at this point. That is possible because the result is
        // already complete in memory and independent of the connection.
        rows->columns.push_back({WideOf(name, std::strlen(name)), TableName(PQftable(result.get(), c)),
                                 PQftype(result.get(), c) == kByteaOid});
    }
    const int count = PQntuples(result.get());
    rows->values.reserve(static_cast<size_t>(count));
    for (int r = 0; r < count; ++r) {
        std::vector<_variant_t> row;
        row.reserve(static_cast<size_t>(columns));
        for (int c = 0; c < columns; ++c)
            row.push_back(FieldValue(result.get(), r, c));
        rows->values.push_back(std::move(row));
    }
    return true;
}

std::wstring PostgresConnection::TableName(unsigned int oid)
{
    // The server gives no table for a computed column, such as a sum, and its table name stays
    // empty.
    if (oid == InvalidOid)
        return std::wstring();
    // Spares a round trip per column: ten columns of one table ask the server once.
    const auto known = m_tableNames.find(oid);
    if (known != m_tableNames.end())
        return known->second;
    const std::string id = std::to_string(oid);
    const char* value = id.c_str();
    // The parameter is sent as text without a declared type; the cast in the statement supplies
    // it.
    std::unique_ptr<PGresult, ResultCloser> result(
        PQexecParams(m_connection, "SELECT relname FROM pg_class WHERE oid = $1::oid", 1, nullptr, &value, nullptr,
                     nullptr, 0));
    std::wstring name;
    if (result && PQresultStatus(result.get()) == PGRES_TUPLES_OK && PQntuples(result.get()) == 1)
        name = WideOf(PQgetvalue(result.get(), 0, 0), static_cast<size_t>(PQgetlength(result.get(), 0, 0)));
    m_tableNames[oid] = name;
    return name;
}

const wchar_t* PostgresConnection::SchemaQuery(Schema schema) const
{
    // The column order is the order in which OpenSchema applies its restrictions, so it must not
    // change. The aliases are quoted because PostgreSQL folds unquoted names to lower case.
    if (schema == Schema::Tables)
        return L"SELECT table_catalog::text AS \"TABLE_CATALOG\", table_schema::text AS \"TABLE_SCHEMA\", "
               L"table_name::text AS \"TABLE_NAME\", "
               L"CASE table_type WHEN 'BASE TABLE' THEN 'TABLE' ELSE table_type::text END AS \"TABLE_TYPE\" "
               L"FROM information_schema.tables "
               L"WHERE table_schema NOT IN ('pg_catalog', 'information_schema') ORDER BY table_name";
    return L"SELECT character_set_catalog::text AS \"CHARACTER_SET_CATALOG\", "
           L"character_set_schema::text AS \"CHARACTER_SET_SCHEMA\", "
           L"character_set_name::text AS \"CHARACTER_SET_NAME\", form_of_use::text AS \"FORM_OF_USE\" "
           L"FROM information_schema.character_sets";
}

} // namespace db
