#include "db/SqliteConnection.h"

#include "db/ValueText.h"

#include <sqlite3.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <cwctype>
#include <new>
#include <sys/stat.h>

namespace db {
namespace {

// A Jet database file says so in its first bytes; it is refused with its own message.
bool IsJetFile(const std::string& path)
{
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return false;
    char head[20] = {};
    const size_t got = std::fread(head, 1, sizeof head, file);
    std::fclose(file);
    return got == sizeof head &&
           (std::memcmp(head + 4, "Standard Jet DB", 15) == 0 || std::memcmp(head + 4, "Standard ACE DB", 15) == 0);
}

bool DeclaredTypeHas(const char* declared, const char* word)
{
    if (!declared)
        return false;
    std::string upper(declared);
    for (char& c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return upper.find(word) != std::string::npos;
}

// What a column's declared type says about its values; read once per statement.
struct DeclaredKind {
    bool boolean = false, big = false, date = false;
};

DeclaredKind KindOf(sqlite3_stmt* statement, int i)
{
    const char* declared = sqlite3_column_decltype(statement, i);
    return {DeclaredTypeHas(declared, "BOOL"), DeclaredTypeHas(declared, "BIGINT"),
            DeclaredTypeHas(declared, "DATE") || DeclaredTypeHas(declared, "TIME")};
}

// True when no byte of text is a nul or beyond ASCII; eight bytes at a time.
bool PlainAscii(const char* text, size_t length)
{
    constexpr std::uint64_t kLow = 0x0101010101010101u, kHigh = 0x8080808080808080u;
    size_t i = 0;
    for (; i + 8 <= length; i += 8) {
        std::uint64_t word;
        std::memcpy(&word, text + i, 8);
        // A high bit set, or a byte that borrows when one is taken from it (a nul).
        if ((word & kHigh) || ((word - kLow) & ~word & kHigh))
            return false;
    }
    for (; i < length; ++i)
        if (text[i] == '\0' || static_cast<unsigned char>(text[i]) >= 0x80)
            return false;
    return true;
}

// Plain ASCII widened eight bytes at a time.
void WidenAscii(const char* text, size_t length, OLECHAR* out)
{
    size_t i = 0;
    for (; i + 8 <= length; i += 8) {
        std::uint64_t word;
        std::memcpy(&word, text + i, 8);
        OLECHAR* to = out + i;
        to[0] = static_cast<OLECHAR>(word & 0xff);
        to[1] = static_cast<OLECHAR>((word >> 8) & 0xff);
        to[2] = static_cast<OLECHAR>((word >> 16) & 0xff);
        to[3] = static_cast<OLECHAR>((word >> 24) & 0xff);
        to[4] = static_cast<OLECHAR>((word >> 32) & 0xff);
        to[5] = static_cast<OLECHAR>((word >> 40) & 0xff);
        to[6] = static_cast<OLECHAR>((word >> 48) & 0xff);
        to[7] = static_cast<OLECHAR>(word >> 56);
    }
    for (; i < length; ++i)
        out[i] = static_cast<OLECHAR>(text[i]);
}

// A text column as a BSTR that ends where the text's first nul is, as a wide copy would. A
// BSTR of the same length already in `into` (the row before, read in place) is written over.
void TextValueInto(const char* text, size_t length, _variant_t& into)
{
    size_t ascii = length;
    if (!PlainAscii(text, length)) {
        ascii = 0;
        while (ascii < length && text[ascii] != '\0' && static_cast<unsigned char>(text[ascii]) < 0x80)
            ++ascii;
    }
    if (ascii < length && text[ascii] != '\0') {
        const std::wstring wide = WideOf(text, length);
        _variant_t value;
        if (!(value.bstrVal = SysAllocString(wide.c_str())))
            throw std::bad_alloc();
        value.vt = VT_BSTR;
        into = std::move(value);
        return;
    }
    if (into.vt != VT_BSTR || !into.bstrVal || SysStringLen(into.bstrVal) != ascii) {
        _variant_t value;
        if (!(value.bstrVal = SysAllocStringLen(nullptr, static_cast<UINT>(ascii))))
            throw std::bad_alloc();
        value.vt = VT_BSTR;
        into = std::move(value);
    }
    WidenAscii(text, ascii, into.bstrVal);
}

_variant_t TextValue(const char* text, size_t length)
{
    _variant_t value;
    TextValueInto(text, length, value);
    return value;
}

// The column's value into a row's slot: a number of the slot's own type is set in place and
// plain text reuses the slot's text where it can.
void ColumnValueInto(sqlite3_stmt* statement, int i, const DeclaredKind& kind, _variant_t& into);

_variant_t ColumnValue(sqlite3_stmt* statement, int i, const DeclaredKind& kind)
{
    switch (sqlite3_column_type(statement, i)) {
    case SQLITE_INTEGER: {
        const sqlite3_int64 v = sqlite3_column_int64(statement, i);
        if (kind.boolean)
            return _variant_t(v != 0);
        if (v >= INT32_MIN && v <= INT32_MAX && !kind.big)
            return _variant_t(static_cast<long>(v));
        return _variant_t(static_cast<long long>(v));
    }
    case SQLITE_FLOAT:
        return _variant_t(sqlite3_column_double(statement, i), kind.date ? VT_DATE : VT_R8);
    case SQLITE_TEXT: {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, i));
        _variant_t value = TextValue(text, static_cast<size_t>(sqlite3_column_bytes(statement, i)));
        if (kind.date) {
            VARIANT date;
            VariantInit(&date);
            if (SUCCEEDED(VariantChangeType(&date, &value, 0, VT_DATE)))
                return _variant_t(date.date, VT_DATE);
        }
        return value;
    }
    case SQLITE_BLOB:
        return ByteArray(static_cast<const unsigned char*>(sqlite3_column_blob(statement, i)),
                         static_cast<size_t>(sqlite3_column_bytes(statement, i)));
    default: {
        _variant_t null;
        null.vt = VT_NULL;
        return null;
    }
    }
}

void ColumnValueInto(sqlite3_stmt* statement, int i, const DeclaredKind& kind, _variant_t& into)
{
    // The column's value is taken once and read through: each sqlite3_column_* call would
    // look the column up again. The connection is used by one thread only (no mutex).
    sqlite3_value* column = sqlite3_column_value(statement, i);
    const int type = sqlite3_value_type(column);
    if (type == SQLITE_INTEGER && !kind.boolean && !kind.big) {
        const sqlite3_int64 v = sqlite3_value_int64(column);
        if (v >= INT32_MIN && v <= INT32_MAX && (into.vt == VT_I4 || into.vt == VT_EMPTY)) {
            into.vt = VT_I4;
            into.lVal = static_cast<LONG>(v);
            return;
        }
    }
    if (type == SQLITE_FLOAT && !kind.date && (into.vt == VT_R8 || into.vt == VT_EMPTY)) {
        into.vt = VT_R8;
        into.dblVal = sqlite3_value_double(column);
        return;
    }
    if (type == SQLITE_TEXT && !kind.date) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(column));
        TextValueInto(text, static_cast<size_t>(sqlite3_value_bytes(column)), into);
        return;
    }
    into = ColumnValue(statement, i, kind);
}

// UTF-8 of a BSTR into a kept buffer; plain ASCII is narrowed in place.
void Utf8Into(const VARIANT& value, std::string& out)
{
    const std::wstring_view text =
        value.bstrVal ? std::wstring_view(value.bstrVal, SysStringLen(value.bstrVal)) : std::wstring_view();
    out.resize(text.size());
    char* narrow = out.data();
    unsigned beyond = 0;
    size_t i = 0;
    // Four at a time: the loop's own steps cost as much as the narrowing.
    for (; i + 4 <= text.size(); i += 4) {
        beyond |= static_cast<unsigned>(text[i]) | static_cast<unsigned>(text[i + 1]) |
                  static_cast<unsigned>(text[i + 2]) | static_cast<unsigned>(text[i + 3]);
        narrow[i] = static_cast<char>(text[i]);
        narrow[i + 1] = static_cast<char>(text[i + 1]);
        narrow[i + 2] = static_cast<char>(text[i + 2]);
        narrow[i + 3] = static_cast<char>(text[i + 3]);
    }
    for (; i < text.size(); ++i) {
        beyond |= static_cast<unsigned>(text[i]);
        narrow[i] = static_cast<char>(text[i]);
    }
    if (beyond >= 0x80)
        out = Utf8Of(text);
}

int BindValue(sqlite3_stmt* statement, int at, const VARIANT& value)
{
    // The usual numbers first, before any other form is looked for.
    if (value.vt == VT_I4)
        return sqlite3_bind_int64(statement, at, value.lVal);
    if (value.vt == VT_R8)
        return sqlite3_bind_double(statement, at, value.dblVal);
    if (IsNullValue(value))
        return sqlite3_bind_null(statement, at);
    if (value.vt == (VT_ARRAY | VT_UI1)) {
        // SQLite copies the bytes: they are handed over from the array, not copied twice.
        const SAFEARRAY* array = value.parray;
        const bool empty = array == nullptr || array->cElements == 0;
        return sqlite3_bind_blob64(statement, at, empty ? "" : array->pvData, empty ? 0 : array->cElements,
                                   SQLITE_TRANSIENT);
    }
    switch (value.vt) {
    case VT_I2:
    case VT_INT:
    case VT_I1:
    case VT_UI1:
    case VT_UI2:
    case VT_UI4:
    case VT_UINT:
    case VT_I8:
    case VT_BOOL: {
        VARIANT v;
        VariantInit(&v);
        if (FAILED(VariantChangeType(&v, &value, 0, VT_I8)))
            return SQLITE_MISMATCH;
        return sqlite3_bind_int64(statement, at, v.llVal);
    }
    case VT_R4: {
        VARIANT v;
        VariantInit(&v);
        VariantChangeType(&v, &value, 0, VT_R8);
        return sqlite3_bind_double(statement, at, v.dblVal);
    }
    default: {
        std::string text;
        if (!BoundText(value, text))
            return SQLITE_MISMATCH;
        return sqlite3_bind_text64(statement, at, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
    }
    }
}

struct StatementCloser {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};

void FailInto(sqlite3* db, int status, Error& error)
{
    const char* text = db ? sqlite3_errmsg(db) : sqlite3_errstr(status);
    error.text = WideOf(text, std::strlen(text));
    const int primary = status & 0xff;
    error.connectionLost =
        primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB || primary == SQLITE_IOERR || primary == SQLITE_CANTOPEN;
    error.code = error.connectionLost ? E_FAIL : kErrorsInCommand;
}

void ColumnsOf(sqlite3_stmt* statement, Rows& rows)
{
    const int columns = sqlite3_column_count(statement);
    for (int i = 0; i < columns; ++i) {
        const char* name = sqlite3_column_name(statement, i);
        const char* table = sqlite3_column_table_name(statement, i);
        rows.columns.push_back({WideOf(name, std::strlen(name)), table ? WideOf(table, std::strlen(table)) : L"",
                                DeclaredTypeHas(sqlite3_column_decltype(statement, i), "BLOB")});
    }
}

// A kept statement holds no copy of a value once run: bound bytes and converted text are
// released. Numbers and text bound where the connection keeps it are bound afresh next time.
struct StatementResetter {
    bool heldCopies = true;
    void operator()(sqlite3_stmt* statement) const
    {
        sqlite3_reset(statement);
        if (heldCopies)
            sqlite3_clear_bindings(statement);
    }
};

bool BoundWithoutCopy(const VARIANT& value)
{
    return value.vt == VT_I4 || value.vt == VT_R8 || value.vt == VT_BSTR || IsNullValue(value);
}

constexpr size_t kPreparedKept = 32;
// How long a statement waits for another connection's lock on the file before it fails.
constexpr int kBusyTimeoutMs = 5000;

// A statement of its own stepped one row at a time; finalized with the stream (the
// connection's handle lives on until then, closed or not).
class SqliteRowStream final : public RowStream {
public:
    SqliteRowStream(sqlite3* db, sqlite3_stmt* statement) : m_db(db), m_statement(statement)
    {
        for (int i = 0, n = sqlite3_column_count(statement); i < n; ++i)
            m_kinds.push_back(KindOf(statement, i));
    }

    bool Next(std::vector<_variant_t>& row, Error& error) override
    {
        error.code = S_OK;
        error.text.clear();
        error.connectionLost = false;
        if (!m_statement)
            return false;
        const int status = sqlite3_step(m_statement.get());
        if (status == SQLITE_ROW) {
            row.resize(m_kinds.size());
            for (size_t i = 0; i < m_kinds.size(); ++i)
                ColumnValueInto(m_statement.get(), static_cast<int>(i), m_kinds[i], row[i]);
            return true;
        }
        if (status != SQLITE_DONE)
            FailInto(m_db, status, error);
        m_statement.reset();
        return false;
    }

private:
    sqlite3* m_db;
    std::unique_ptr<sqlite3_stmt, StatementCloser> m_statement;
    std::vector<DeclaredKind> m_kinds;
};

} // namespace

std::unique_ptr<Connection> SqliteConnection::Open(const std::wstring& path, Error& error)
{
    const std::string file = Utf8Of(path);
    struct stat st {};
    if (file.empty() || ::stat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
        error = {E_FAIL, L"Could not find file '" + path + L"'.", false};
        return nullptr;
    }
    if (IsJetFile(file)) {
        error = {E_FAIL, L"Jet database files are not supported: '" + path + L"' must be an SQLite database.", false};
        return nullptr;
    }
    sqlite3* handle = nullptr;
    const int status = sqlite3_open_v2(file.c_str(), &handle, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    std::unique_ptr<SqliteConnection> connection(new SqliteConnection(handle));
    if (status != SQLITE_OK) {
        connection->Fail(status, error);
        return nullptr;
    }
    sqlite3_busy_timeout(handle, kBusyTimeoutMs);
    sqlite3_extended_result_codes(handle, 1);
    // The header and schema are read now, so a file that is no database fails the connect.
    if (!connection->Execute(L"SELECT count(*) FROM sqlite_master", {}, nullptr, error)) {
        error.code = E_FAIL;
        return nullptr;
    }
    return connection;
}

SqliteConnection::~SqliteConnection()
{
    Close();
}

void SqliteConnection::Close()
{
    for (auto& [text, statement] : m_prepared)
        sqlite3_finalize(statement);
    m_prepared.clear();
    m_last = m_prepared.end();
    if (m_db)
        sqlite3_close_v2(m_db);
    m_db = nullptr;
}

void SqliteConnection::Fail(int status, Error& error) const
{
    FailInto(m_db, status, error);
}

bool SqliteConnection::Execute(const std::wstring& sql, const std::vector<_variant_t>& values, Rows* rows, Error& error)
{
    std::vector<const VARIANT*> bound;
    bound.reserve(values.size());
    for (const _variant_t& value : values)
        bound.push_back(&value);
    return ExecuteBound(sql, bound, rows, error);
}

int SqliteConnection::Bind(sqlite3_stmt* statement, int at, const VARIANT& value)
{
    if (value.vt != VT_BSTR)
        return BindValue(statement, at, value);
    std::string& text = m_boundText[static_cast<size_t>(at - 1)];
    Utf8Into(value, text);
    return sqlite3_bind_text64(statement, at, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
}

bool SqliteConnection::ExecuteBound(std::wstring_view sql, const std::vector<const VARIANT*>& values, Rows* rows,
                                    Error& error)
{
    if (!m_db) {
        error = {E_FAIL, L"The connection is closed.", true};
        return false;
    }
    sqlite3_stmt* raw = Prepared(sql, error);
    if (!raw)
        return false;
    // Reset on every way out, so the kept statement holds no lock and no bound value.
    std::unique_ptr<sqlite3_stmt, StatementResetter> statement(raw);
    int status = SQLITE_OK;
    if (static_cast<size_t>(sqlite3_bind_parameter_count(raw)) != values.size()) {
        error = {kErrorsInCommand, L"The number of bound values does not match the statement's parameters.", false};
        return false;
    }
    if (m_boundText.size() < values.size())
        m_boundText.resize(values.size());
    statement.get_deleter().heldCopies = false;
    for (size_t i = 0; i < values.size(); ++i) {
        if (!BoundWithoutCopy(*values[i]))
            statement.get_deleter().heldCopies = true;
        if ((status = Bind(raw, static_cast<int>(i) + 1, *values[i])) != SQLITE_OK) {
            Fail(status, error);
            return false;
        }
    }
    const int columns = sqlite3_column_count(raw);
    std::vector<DeclaredKind> kinds;
    for (int i = 0; rows && i < columns; ++i)
        kinds.push_back(KindOf(raw, i));
    if (rows) {
        rows->columns.clear();
        rows->values.clear();
        rows->hasColumns = columns > 0;
        ColumnsOf(raw, *rows);
    }
    while ((status = sqlite3_step(raw)) == SQLITE_ROW) {
        if (!rows)
            continue;
        std::vector<_variant_t> row;
        row.reserve(static_cast<size_t>(columns));
        for (int i = 0; i < columns; ++i)
            row.push_back(ColumnValue(raw, i, kinds[static_cast<size_t>(i)]));
        rows->values.push_back(std::move(row));
    }
    if (status != SQLITE_DONE) {
        Fail(status, error);
        return false;
    }
    return true;
}

sqlite3_stmt* SqliteConnection::PrepareOne(std::wstring_view sql, Error& error)
{
    const std::string text = Utf8Of(sql);
    sqlite3_stmt* raw = nullptr;
    const char* tail = nullptr;
    const int status = sqlite3_prepare_v2(m_db, text.c_str(), static_cast<int>(text.size()), &raw, &tail);
    std::unique_ptr<sqlite3_stmt, StatementCloser> statement(raw);
    if (status != SQLITE_OK || !raw) {
        if (status == SQLITE_OK)
            error = {kErrorsInCommand, L"The statement is empty.", false};
        else
            Fail(status, error);
        return nullptr;
    }
    // One statement per call: text after it is refused, never run.
    for (; tail && *tail; ++tail)
        if (!std::isspace(static_cast<unsigned char>(*tail)) && *tail != ';') {
            error = {kErrorsInCommand, L"Characters found after end of SQL statement.", false};
            return nullptr;
        }
    return statement.release();
}

sqlite3_stmt* SqliteConnection::Prepared(std::wstring_view sql, Error& error)
{
    // A statement run again and again (bound inserts) is the one run last.
    if (m_last != m_prepared.end() && m_last->first == sql)
        return m_last->second;
    const auto kept = m_prepared.find(sql);
    if (kept != m_prepared.end()) {
        m_last = kept;
        return kept->second;
    }
    sqlite3_stmt* raw = PrepareOne(sql, error);
    if (!raw)
        return nullptr;
    if (m_prepared.size() >= kPreparedKept) {
        sqlite3_finalize(m_prepared.begin()->second);
        m_prepared.erase(m_prepared.begin());
    }
    m_last = m_prepared.emplace(std::wstring(sql), raw).first;
    return raw;
}

int SqliteConnection::OpenStream(std::wstring_view sql, Rows& rows, std::unique_ptr<RowStream>& stream, Error& error)
{
    if (!m_db) {
        error = {E_FAIL, L"The connection is closed.", true};
        return 0;
    }
    std::unique_ptr<sqlite3_stmt, StatementCloser> statement(PrepareOne(sql, error));
    if (!statement)
        return 0;
    // Parameters or no result set: the statement runs the ordinary way.
    if (sqlite3_column_count(statement.get()) == 0 || sqlite3_bind_parameter_count(statement.get()) > 0)
        return -1;
    rows = Rows();
    rows.hasColumns = true;
    ColumnsOf(statement.get(), rows);
    stream = std::make_unique<SqliteRowStream>(m_db, statement.release());
    return 1;
}

const wchar_t* SqliteConnection::SchemaQuery(Schema schema) const
{
    if (schema == Schema::Tables)
        return L"SELECT NULL AS TABLE_CATALOG, NULL AS TABLE_SCHEMA, name AS TABLE_NAME, "
               L"CASE type WHEN 'table' THEN 'TABLE' ELSE 'VIEW' END AS TABLE_TYPE "
               L"FROM sqlite_master WHERE type IN ('table', 'view') AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' "
               L"ORDER BY name";
    return L"SELECT NULL AS CHARACTER_SET_CATALOG, NULL AS CHARACTER_SET_SCHEMA, encoding AS CHARACTER_SET_NAME, "
           L"encoding AS FORM_OF_USE FROM pragma_encoding";
}

} // namespace db
