/*
 * Tests VyxAdo over SQLite files and checks what it stored with the separate sqlite3 command line
 * tool. Each test works in its own scratch folder, mostly on the two-row table of MakeDatabase, so
 * the tests share no state; within a test the steps do build on each other. The calls answer 1 or
 * 0, and a failure is looked up in GetLogData by code, category and function. A refused statement
 * has to leave the connection up and the data unchanged, while a damaged database takes the
 * connection down.
 */
#include "utility/VyxAdo.h"

#include "SaltrekTestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <utility>
#include <vector>

namespace {

using saltrektest::Narrow;
using saltrektest::Scratch;
using saltrektest::Wide;

// Passes the SQL through the shell and returns what the tool prints: columns parted by |, a line
// end after each row. The SQL stands in double quotes, so a double quote inside it must come
// already escaped, and the path must hold no apostrophe. The result is empty when the shell cannot
// be started; the tool's exit status is not passed on.
std::string Sqlite3(const std::filesystem::path& db, const std::string& sql)
{
    const std::string command = "sqlite3 '" + db.string() + "' \"" + sql + "\"";
    std::string out;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[512];
        // Appending by length keeps nul bytes in the output; a read of 0 bytes ends the loop.
        while (size_t got = std::fread(buffer, 1, sizeof buffer, pipe))
            out.append(buffer, got);
        ::pclose(pipe);
    }
    return out;
}

std::filesystem::path MakeDatabase(const std::filesystem::path& folder)
{
    const auto db = folder / "clinic.db";
    // SQLite numbers the rows 1 and 2, and photo stays null in both. The tests count on this, and
    // on '42abc' as a text that begins with a number.
    Sqlite3(db, "CREATE TABLE t (id INTEGER PRIMARY KEY, name TEXT, photo BLOB); "
                "INSERT INTO t (name) VALUES ('a'), ('42abc');");
    return db;
}

CString Jet(const std::filesystem::path& db)
{
    // The provider name is the one for Access files, yet the file behind it is an SQLite database,
    // and Connect accepts the pair.
    return CString(L"Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") + Wide(db) + L";";
}

TEST(VyxAdo, ConnectFailuresAreLoggedAndLeaveTheObjectDisconnected)
{
    const auto folder = Scratch("ado_connect");
    VyxAdo ado;
    // Without a connection the call fails with E_POINTER under its own name, before any engine is
    // involved.
    EXPECT_EQ(ado.ExecuteSQL(L"SELECT 1"), 0);
    EXPECT_EQ(ado.GetLogData().nCode, static_cast<int>(E_POINTER));
    EXPECT_EQ(ado.GetLogData().strFunction, CString(L"VyxAdo::ExecuteSQL"));

    const auto text = folder / "notes.db";
    std::ofstream(text) << "not a database at all, only some text that is long enough";
    const struct { CString connection; } refused[] = {
        {Jet(folder / "missing.db")}, {Jet(text)}, {L"Provider=Other.Thing;Data Source=x"}};
    for (const auto& c : refused) {
        // One object takes all three refusals in turn, so each also shows that the failure before
        // it left nothing connected.
        EXPECT_EQ(ado.Connect(c.connection), 0) << Narrow(c.connection);
        EXPECT_EQ(ado.GetLogData().nType, Vyx_LOG_ERROR);
        EXPECT_EQ(ado.GetLogData().nCategory, Vyx_LOGCAT_ADO);
        EXPECT_EQ(ado.GetLogData().strFunction, CString(L"VyxAdo::Connect"));
        EXPECT_EQ(ado.IsConnected(), 0);
    }
    // SQLite by default creates a file that is not there. Connect must not let it, or a mistyped
    // path would open as a new, empty database.
    EXPECT_FALSE(std::filesystem::exists(folder / "missing.db"));
    VyxAdo source;
    // Cloning from an object that was never connected is logged as a warning, not as an error like
    // the refusals above.
    EXPECT_EQ(ado.Clone(source), 0);
    EXPECT_EQ(ado.GetLogData().nType, Vyx_LOG_WARNING);
}

// Commands refused on a live connection: each fails with its code under its own function and
// leaves the connection up and the data as it was.
TEST(VyxAdo, RefusedCommandsKeepTheConnectionAndTheData)
{
    const auto folder = Scratch("ado_refused");
    const auto db = MakeDatabase(folder);
    constexpr int kInCommand = static_cast<int>(0x80040E14u);
    const struct {
        const char* what;
        // The first three cases lack a command and give E_POINTER; the others reach the engine or
        // its checks and give kInCommand.
        std::function<int(VyxAdo&)> run;
        int code;
        const wchar_t* function;
    } cases[] = {
        {"parameter before a command", [](VyxAdo& a) { return a.AppendParam(L"p", adInteger, adParamInput, 4, _variant_t(1)); },
         static_cast<int>(E_POINTER), L"VyxAdo::AppendParam"},
        {"bound query before a command", [](VyxAdo& a) { return a.ExecuteBindingQuery(L"DELETE FROM t WHERE id = ?"); },
         static_cast<int>(E_POINTER), L"VyxAdo::ExecuteBindingQuery"},
        {"parameter value before a command", [](VyxAdo& a) { _variant_t v; return a.GetParamValue(0, v); },
         static_cast<int>(E_POINTER), L"VyxAdo::GetParamValue"},
        {"fewer values than markers",
         [](VyxAdo& a) {
             // One value for two markers: run with the second left null, the statement would still
             // delete row 1, and the comparison with the earlier contents would show it.
             a.CreateCommand();
             a.AppendParam(L"id", adInteger, adParamInput, 4, _variant_t(1));
             return a.ExecuteBindingQuery(L"DELETE FROM t WHERE id = ? OR name = ?");
         },
         kInCommand, L"VyxAdo::ExecuteBindingQuery"},
        {"a second statement after the first", [](VyxAdo& a) { return a.ExecuteSQL(L"SELECT 1; DROP TABLE t"); }, kInCommand,
         L"VyxAdo::ExecuteSQL"},
        {"a statement the engine cannot read", [](VyxAdo& a) { return a.ExecuteSQL(L"DELETE FROM WHERE"); }, kInCommand,
         L"VyxAdo::ExecuteSQL"},
        {"a table that is not there", [](VyxAdo& a) { return a.ExecuteSQL(L"DELETE FROM nowhere"); }, kInCommand,
         L"VyxAdo::ExecuteSQL"},
    };
    // Read once for all cases, so damage done by one case also shows up in those after it.
    const std::string before = Sqlite3(db, "SELECT * FROM t;");
    for (const auto& c : cases) {
        // A new object for each case keeps an earlier command or log entry from deciding the
        // result.
        VyxAdo ado;
        ASSERT_EQ(ado.Connect(Jet(db)), 1);
        EXPECT_EQ(c.run(ado), 0) << c.what;
        EXPECT_EQ(ado.GetLogData().nCode, c.code) << c.what;
        EXPECT_EQ(ado.GetLogData().strFunction, CString(c.function)) << c.what;
        EXPECT_EQ(ado.GetLogData().nCategory, Vyx_LOGCAT_ADO) << c.what;
        EXPECT_EQ(ado.IsConnected(), 1) << c.what;
        EXPECT_EQ(Sqlite3(db, "SELECT * FROM t;"), before) << c.what;
    }

    VyxAdo ado;
    ASSERT_EQ(ado.Connect(Jet(db)), 1);
    ASSERT_EQ(ado.CreateCommand(), 1);
    ASSERT_EQ(ado.AppendParam(L"r", adInteger, adParamReturnValue, 4, _variant_t()), 1);
    ASSERT_EQ(ado.AppendParam(L"o", adInteger, adParamOutput, 4, _variant_t()), 1);
    // A return value does not count as an output parameter: index 0 answers 0, index 1 answers 1.
    EXPECT_EQ(ado.IsOupputParam(0), 0);
    EXPECT_EQ(ado.IsOupputParam(1), 1);
    // A statement with no rows leaves the open recordset where it stood.
    ASSERT_EQ(ado.OpenRecordset(L"SELECT id FROM t ORDER BY id", adOpenStatic, adLockReadOnly), 1);
    ASSERT_EQ(ado.MoveNext(), 1);
    ASSERT_EQ(ado.ExecuteSQL(L"UPDATE t SET name = 'b' WHERE id = 1"), 1);
    long id = 0;
    ASSERT_EQ(ado.GetFieldValueByIndex(0, id), 1);
    // Had the update replaced or restarted the recordset, this would not be the second row, with
    // id 2.
    EXPECT_EQ(id, 2);
    EXPECT_EQ(ado.GetRecordCount(), 2);
}

TEST(VyxAdo, BoundValuesAndQuotedNamesStoreHostileTextAsGiven)
{
    const auto folder = Scratch("ado_bound");
    const auto db = MakeDatabase(folder);
    VyxAdo ado;
    // The password holds the signs that part a connection string, so a successful connect shows
    // that they did not break the text apart.
    ASSERT_EQ(ado.ConnectMDB(Wide(db), L"pa;ss=word\""), 1);
    EXPECT_EQ(ado.GetConnectionPassword(), CString());
    EXPECT_EQ(ado.GetConnectionString().Find(L"pa;ss"), -1);
    ASSERT_EQ(ado.CreateCommand(), 1);
    const CString hostile = L"x'); DROP TABLE t; --";
    ASSERT_EQ(ado.AppendParam(L"name", adVarWChar, adParamInput, 64, _variant_t(hostile)), 1);
    ASSERT_EQ(ado.ExecuteBindingQuery(L"INSERT INTO t (name) VALUES (?)"), 1);
    // The new row gets id 3, as MakeDatabase has used 1 and 2.
    EXPECT_EQ(Sqlite3(db, "SELECT name FROM t WHERE id = 3;"), "x'); DROP TABLE t; --\n");
    ASSERT_EQ(ado.ExecuteSQL(L"CREATE TABLE \"it's\" (v TEXT)"), 1);
    ASSERT_EQ(ado.OpenTable(L"it's", adOpenKeyset, adLockOptimistic), 1);
    ASSERT_EQ(ado.AddNew(_variant_t(L"v"), _variant_t(hostile)), 1);
    // The quotes are escaped twice: the C++ literal yields \", and the shell, inside its own
    // double quotes, turns that into the plain quote that SQLite needs around the name.
    EXPECT_EQ(Sqlite3(db, "SELECT v FROM \\\"it's\\\";"), "x'); DROP TABLE t; --\n");

    ado.Disconnect();
    // Reconnect takes no arguments, so the object has to keep what it needs from ConnectMDB
    // through the Disconnect.
    ASSERT_EQ(ado.Reconnect(), 1);
    EXPECT_EQ(ado.IsConnected(), 1);
    // The command does not outlive the disconnect: a parameter is refused until CreateCommand is
    // called again.
    EXPECT_EQ(ado.AppendParam(L"late", adInteger, adParamInput, 4, _variant_t(1L)), 0);
    EXPECT_EQ(ado.GetLogData().nCode, static_cast<int>(E_POINTER));
}

TEST(VyxAdo, ABoundCommandFilledAgainTakesEachRowsNamesAndValues)
{
    // One command filled row after row, with names and kinds that change between rows: each
    // row stores what it was given, never a value or a name left from the row before.
    const auto folder = Scratch("ado_bound_rows");
    const auto db = MakeDatabase(folder);
    VyxAdo ado;
    ASSERT_EQ(ado.Connect(Jet(db)), 1);
    // Columns without a type make SQLite store each value in the kind it was given, so a wrongly
    // bound kind is not converted away.
    ASSERT_EQ(ado.ExecuteSQL(L"CREATE TABLE r (a, b)"), 1);
    ASSERT_EQ(ado.CreateCommand(), 1);
    struct Row {
        LPCTSTR firstName;
        _variant_t first;
        LPCTSTR secondName;
        _variant_t second;
    };
    _variant_t null;
    null.vt = VT_NULL;
    _variant_t bytes;
    bytes.AttachArray(SafeArrayCreateVector(VT_UI1, 0, 3), VT_UI1);
    for (unsigned char i = 0; i < 3; ++i)
        static_cast<unsigned char*>(bytes.parray->pvData)[i] = static_cast<unsigned char>(i + 1);
    // The ? markers take their values by order: ab, bb and abc are not columns of r, and one name
    // is empty. Name lengths and value kinds change from row to row, so a leftover from a longer
    // name or an earlier kind would show.
    const Row rows[] = {
        {L"ab", _variant_t(1L), L"b", _variant_t(L"plain")},
        {L"a", _variant_t(2.5), L"bb", _variant_t(L"d\u00e9j\u00e0 vu, past eight")},
        {L"abc", _variant_t(L"abcdefghi"), L"b", bytes},
        {L"a", null, L"", _variant_t(7L)},
        {L"ab", _variant_t(L"x"), L"b", null},
    };
    for (const Row& row : rows) {
        // The command is created once and only its parameters are cleared; without this the second
        // row's values would come after the first row's two.
        ado.ClearParam();
        // The declared type is text for each parameter, but the value's own kind decides what is
        // stored: 1L ends up as the number 1, not '1'.
        ASSERT_EQ(ado.AppendParam(row.firstName, adVarWChar, adParamInput, 64, _variant_t(row.first)), 1);
        ASSERT_EQ(ado.AppendParam(row.secondName, adVarWChar, adParamInput, 64, row.second), 1);
        ASSERT_EQ(ado.ExecuteBindingQuery(L"INSERT INTO r VALUES (?, ?)"), 1);
    }
    // quote() puts text in quotes, writes bytes as X'..' and a null as NULL, so kinds are compared
    // as well as values.
    EXPECT_EQ(Sqlite3(db, "SELECT quote(a) || '|' || quote(b) FROM r ORDER BY rowid;"),
              "1|'plain'\n2.5|'d\xc3\xa9j\xc3\xa0 vu, past eight'\n'abcdefghi'|X'010203'\nNULL|7\n'x'|NULL\n");
}

TEST(VyxAdo, TransactionsMovesAndConversions)
{
    const auto folder = Scratch("ado_moves");
    const auto db = MakeDatabase(folder);
    VyxAdo ado;
    ASSERT_EQ(ado.Connect(Jet(db)), 1);
    ASSERT_EQ(ado.BeginTrans(), 1);
    ASSERT_EQ(ado.ExecuteSQL(L"INSERT INTO t (name) VALUES ('gone')"), 1);
    ASSERT_EQ(ado.Rollback(), 1);
    ASSERT_EQ(ado.BeginTrans(), 1);
    ASSERT_EQ(ado.ExecuteSQL(L"INSERT INTO t (name) VALUES ('kept')"), 1);
    ASSERT_EQ(ado.CommitTrans(), 1);
    // 'gone' was rolled back and 'kept' committed, so three rows are left for the moves below.
    EXPECT_EQ(Sqlite3(db, "SELECT name FROM t ORDER BY id;"), "a\n42abc\nkept\n");

    ASSERT_EQ(ado.OpenRecordset(L"SELECT id, name FROM t ORDER BY id", adOpenKeyset, adLockOptimistic), 1);
    EXPECT_EQ(ado.GetRecordCount(), 3);
    CStringArray names;
    EXPECT_EQ(ado.GetFieldList(names), 2);
    ASSERT_EQ(ado.MoveNext(), 1);
    long number = -1;
    EXPECT_EQ(ado.GetFieldValueByIndex(1, number), 1);
    // The digits at the start are enough: "42abc" reads as 42 and counts as success.
    EXPECT_EQ(number, 42);
    COleDateTime date;
    EXPECT_EQ(ado.GetFieldValueByName(L"name", date), 0);
    // A failed date read still writes its target and sets it to null, unlike the text read below.
    EXPECT_EQ(date.GetStatus(), COleDateTime::null);
    CString unchanged = L"same";
    // The rows have two fields, so index 9 is out of range. The call fails and leaves the caller's
    // text as it was; the log names GetFieldValue, not the by-index call.
    EXPECT_EQ(ado.GetFieldValueByIndex(9, unchanged), 0);
    EXPECT_EQ(unchanged, CString(L"same"));
    EXPECT_EQ(ado.GetLogData().strFunction, CString(L"VyxAdo::GetFieldValue"));
    EXPECT_EQ(ado.SetFieldValueByIndex(1, CString(L"b")), 1);
    // vtMissing for both arguments means no fields are given here, so Update writes the edit made
    // by SetFieldValueByIndex.
    EXPECT_EQ(ado.Update(vtMissing, vtMissing), 1);
    EXPECT_EQ(Sqlite3(db, "SELECT name FROM t WHERE id = 2;"), "b\n");
    // The step past the last row still returns 1 and only the next call returns 0, so the loop
    // ends beyond the last row and MovePrevious comes back onto it.
    while (ado.MoveNext()) {
    }
    EXPECT_EQ(ado.IsEOF(), 1);
    EXPECT_EQ(ado.MovePrevious(), 1);
    EXPECT_EQ(ado.GetFieldValueByIndex(1, unchanged), 1);
    EXPECT_EQ(unchanged, CString(L"kept"));

    ASSERT_EQ(ado.OpenRecordset(L"SELECT id FROM t WHERE id > 99", adOpenForwardOnly, adLockReadOnly), 1);
    EXPECT_EQ(ado.GetRecordCount(), -1);
    // On an empty result the jumps to first and last count as done, while a single step either way
    // is refused.
    EXPECT_EQ(ado.MoveFirst(), 1);
    EXPECT_EQ(ado.MoveLast(), 1);
    EXPECT_EQ(ado.MoveNext(), 0);
    EXPECT_EQ(ado.MovePrevious(), 0);
    _variant_t row;
    EXPECT_EQ(ado.GetRowValue(row), 0);
    EXPECT_EQ(row.vt, VT_EMPTY);

    ASSERT_EQ(ado.OpenSchema_Table(nullptr, nullptr, nullptr, nullptr), 1);
    CString table;
    // The recordset stands on its first row right after opening, and t is the only table there.
    EXPECT_EQ(ado.GetFieldValueByName(L"TABLE_NAME", table), 1);
    EXPECT_EQ(table, CString(L"t"));

    DECIMAL d;
    EXPECT_EQ(VyxAdo::VariantToDecimal(_variant_t(L"12.50"), d), 1);
    // The value is what counts, not its digits: "12.50" is written back without the last zero.
    EXPECT_EQ(base::DecimalToText(d), CString(L"12.5"));
    EXPECT_EQ(VyxAdo::VariantToDecimal(_variant_t(L"abc"), d), 0);
    // A text that is no number sets the decimal to zero; the 12.5 from the call before does not
    // stay in it.
    EXPECT_EQ(d.Lo64, 0u);
    double real = 0;
    EXPECT_EQ(VyxAdo::VariantToDouble(_variant_t(L"3.7"), real), 1);
    EXPECT_DOUBLE_EQ(real, 3.7);
    EXPECT_EQ(VyxAdo::VariantToLong(_variant_t(3.7), number), 1);
    // The fraction is cut off, not rounded: 3.7 gives 3.
    EXPECT_EQ(number, 3);
}

// Each size goes from file to field and back. sqlite3 checks the stored bytes in between, so two
// errors that cancel out in writing and reading cannot pass.
TEST(VyxAdo, LongBinaryFieldsTravelInChunksBothWays)
{
    const auto folder = Scratch("ado_blob");
    const auto db = MakeDatabase(folder);
    VyxAdo ado;
    ASSERT_EQ(ado.Connect(Jet(db)), 1);
    // Past one chunk, and past many doublings of the room an appended value keeps.
    for (size_t size : {0u, 1500u, 2500u, 3000001u}) {
        // Size 0 runs first, while photo still holds the null from MakeDatabase; the length check
        // of that pass depends on it.
        std::vector<char> bytes(size);
        for (size_t i = 0; i < size; ++i)
            bytes[i] = static_cast<char>(i * 7 + 3);
        const auto in = folder / ("in" + std::to_string(size));
        std::ofstream(in, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(size));
        ASSERT_EQ(ado.OpenRecordset(L"SELECT id, name, photo FROM t WHERE id = 1", adOpenKeyset, adLockOptimistic), 1);
        ASSERT_EQ(ado.FileToBlob(L"photo", Wide(in)), 1);
        ASSERT_EQ(ado.Update(vtMissing, vtMissing), 1);
        EXPECT_EQ(Sqlite3(db, "SELECT length(photo) FROM t WHERE id = 1;"), (size ? std::to_string(size) : std::string()) + "\n");  // nothing appended: still null
        // The stored bytes as sqlite3 itself writes them out.
        const auto stored = folder / ("stored" + std::to_string(size));
        Sqlite3(db, "SELECT writefile('" + stored.string() + "', photo) FROM t WHERE id = 1;");
        // In the empty pass the field is null, so there are no stored bytes to compare.
        if (size) {
            EXPECT_EQ(saltrektest::ReadAll(stored), std::string(bytes.begin(), bytes.end()));
        }
        ASSERT_EQ(ado.OpenRecordset(L"SELECT photo FROM t WHERE id = 1", adOpenStatic, adLockReadOnly), 1);
        const auto out = folder / ("out" + std::to_string(size));
        // In the empty pass the field is null, and BlobToFile still answers 1 instead of refusing
        // it.
        ASSERT_EQ(ado.BlobToFile(LONG(0), Wide(out)), 1);
        EXPECT_EQ(saltrektest::ReadAll(out), std::string(bytes.begin(), bytes.end()));
    }
    ASSERT_EQ(ado.OpenRecordset(L"SELECT name FROM t", adOpenStatic, adLockReadOnly), 1);
    // A text column is refused before the target is created, so no empty file is left behind.
    EXPECT_EQ(ado.BlobToFile(LONG(0), Wide(folder / "never")), 0);
    EXPECT_EQ(ado.GetLogData().strComment, CString(L"NOT BLOB"));
    EXPECT_FALSE(std::filesystem::exists(folder / "never"));

    ASSERT_EQ(ado.OpenRecordset(L"SELECT photo FROM t WHERE id = 1", adOpenKeyset, adLockOptimistic), 1);
    // A target that cannot be created is logged under WINAPI, a source file that is missing under
    // APP, so the category tells the two apart.
    EXPECT_EQ(ado.BlobToFile(LONG(0), Wide(folder / "no" / "such" / "folder")), 0);
    EXPECT_EQ(ado.GetLogData().nType, Vyx_LOG_CRITICAL);
    EXPECT_EQ(ado.GetLogData().nCategory, Vyx_LOGCAT_WINAPI);
    // The cast picks the overload by index: a bare 0 could also stand for a null field name.
    EXPECT_EQ(ado.FileToBlob(LONG(0), Wide(folder / "missing.bin")), 0);
    EXPECT_EQ(ado.GetLogData().nType, Vyx_LOG_CRITICAL);
    EXPECT_EQ(ado.GetLogData().nCategory, Vyx_LOGCAT_APP);
    EXPECT_EQ(ado.GetLogData().strFunction, CString(L"VyxAdo::FileToBlob"));
}

} // namespace

namespace {

// The engine's own value limit is a gigabyte; the same refusal is reached with a database capped
// at a few pages, which a long value over the cap cannot fit.
TEST(VyxAdo, ALongValueOverTheEnginesLimitIsRefusedAndNothingIsLost)
{
    const auto folder = Scratch("ado_blob_limit");
    const auto db = MakeDatabase(folder);
    // Gives the other row a photo too, so that the before and after comparison covers long data
    // the update never touches.
    Sqlite3(db, "UPDATE t SET photo = x'0102030405' WHERE id = 2;");
    const std::string before = Sqlite3(db, "SELECT id, name, hex(photo) FROM t ORDER BY id;");
    VyxAdo ado;
    ASSERT_EQ(ado.Connect(Jet(db)), 1);
    // SQLite keeps this cap for the connection and not in the file, so it has to be set through
    // ado itself.
    ASSERT_EQ(ado.ExecuteSQL(L"PRAGMA max_page_count = 8"), 1);
    const auto in = folder / "large.bin";
    // With SQLite's usual pages of 4096 bytes, 8 pages hold 32 KiB, an eighth of this value.
    std::ofstream(in, std::ios::binary) << std::string(256 * 1024, 'x');
    ASSERT_EQ(ado.OpenRecordset(L"SELECT id, name, photo FROM t WHERE id = 1", adOpenKeyset, adLockOptimistic), 1);
    // Taking the file into the field succeeds whatever its size; the refusal comes from Update,
    // which does the write.
    ASSERT_EQ(ado.FileToBlob(L"photo", Wide(in)), 1);
    EXPECT_EQ(ado.Update(vtMissing, vtMissing), 0);
    EXPECT_EQ(ado.GetLogData().nCategory, Vyx_LOGCAT_ADO);
    EXPECT_FALSE(ado.GetLogData().strComment.IsEmpty());
    EXPECT_EQ(ado.IsConnected(), 1);
    EXPECT_EQ(Sqlite3(db, "SELECT id, name, hex(photo) FROM t ORDER BY id;"), before);
    EXPECT_EQ(Sqlite3(db, "PRAGMA integrity_check;"), "ok\n");

    // Opening the recordset again starts from the stored row, without the value that was refused.
    // The small file then shows that the connection can still write under the same cap.
    ASSERT_EQ(ado.OpenRecordset(L"SELECT id, name, photo FROM t WHERE id = 1", adOpenKeyset, adLockOptimistic), 1);
    const auto small = folder / "small.bin";
    std::ofstream(small, std::ios::binary) << "fits";
    ASSERT_EQ(ado.FileToBlob(L"photo", Wide(small)), 1);
    ASSERT_EQ(ado.Update(vtMissing, vtMissing), 1) << Narrow(ado.GetLogData().strComment);
    // 66697473 is "fits" in hex; row 2 still has its five bytes.
    EXPECT_EQ(Sqlite3(db, "SELECT id, name, hex(photo) FROM t ORDER BY id;"), "1|a|66697473\n2|42abc|0102030405\n");
}

TEST(VyxAdo, ATruncatedDatabaseFailsWithoutHarmToTheFile)
{
    const auto folder = Scratch("ado_truncated");
    const auto db = folder / "big.db";
    // 3000 rows spread the table over many pages, so half of the file lacks pages that a full
    // count has to read.
    Sqlite3(db, "CREATE TABLE t (v TEXT); WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000) "
                "INSERT INTO t SELECT printf('row %d', i) FROM n;");
    const std::string whole = saltrektest::ReadAll(db);
    const auto cut = folder / "cut.db";
    std::ofstream(cut, std::ios::binary) << whole.substr(0, whole.size() / 2);
    VyxAdo ado;
    // The cut file may be refused at once or only when its rows are read, and both are accepted.
    // In the second case the failed read has to end the connection, unlike a refused statement.
    if (ado.Connect(Jet(cut))) {
        EXPECT_EQ(ado.OpenRecordset(L"SELECT count(*) FROM t", adOpenStatic, adLockReadOnly), 0);
        EXPECT_EQ(ado.GetLogData().nCode, static_cast<int>(E_FAIL));
        EXPECT_EQ(ado.IsConnected(), 0);
    }
    EXPECT_EQ(ado.GetLogData().nCategory, Vyx_LOGCAT_ADO);
    // Neither path may repair or rewrite the damaged file; its bytes stay as they were cut.
    EXPECT_EQ(saltrektest::ReadAll(cut), whole.substr(0, whole.size() / 2));
}

} // namespace

TEST(VyxAdo, AForwardOnlyReaderGivesEachRowsValuesWhateverTheRowBeforeHeld)
{
    // A column without a declared type holds any kind in any row; the reader's row is read in
    // place, so each kind must follow each other one and read as the static cursor reads it.
    const auto folder = Scratch("ado_forward_kinds");
    VyxAdo ado;
    ASSERT_EQ(ado.Connect(Jet(MakeDatabase(folder))), 1);
    ASSERT_EQ(ado.ExecuteSQL(L"CREATE TABLE m (n INTEGER, v)"), 1);
    // Neighbouring rows differ in kind and length, so a value left over from the row before would
    // show. Row 17 is cast from bytes to get a nul into the text; the z after it must not come
    // out.
    ASSERT_EQ(ado.ExecuteSQL(L"INSERT INTO m VALUES (1, 'abc'), (2, 'xyz'), (3, 'a longer text'), (4, 'd\u00e9j\u00e0'), "
                             L"(5, NULL), (6, 7), (7, 2.5), (8, 'abc'), (9, 5000000000), (10, 8), (11, -1.25), "
                             L"(12, X'0102'), (13, ''), (14, 'abcdefgh'), (15, 'abcdefghi'), "
                             L"(16, 'abcdefgh\u00e9xyz'), (17, CAST(X'6162636465666768697000' || X'7A' AS TEXT)), "
                             L"(18, 'abcdefg')"),
              1);
    // Reads the whole column through the given cursor as pairs of kind and text, so both cursors
    // are held to one expected list.
    const auto read = [&](CursorTypeEnum cursor) {
        std::vector<std::pair<VARTYPE, CString>> values;
        EXPECT_EQ(ado.OpenRecordset(L"SELECT v FROM m ORDER BY n", cursor, adLockReadOnly), 1);
        _variant_t first;
        for (; !ado.IsEOF(); ado.MoveNext()) {
            _variant_t value;
            EXPECT_EQ(ado.GetFieldValueByIndex(0, value), 1);
            // A database null arrives as VT_NULL and not as VT_EMPTY, so this holds just once, for
            // the first row.
            if (first.vt == VT_EMPTY)
                first = value;
            CString text;
            // Nulls and byte arrays are compared by kind alone and keep an empty text.
            if (value.vt != VT_NULL && !(value.vt & VT_ARRAY))
                VyxAdo::VariantToString(value, text);
            values.emplace_back(value.vt, text);
        }
        // A value taken from the first row is the caller's own: the later rows leave it alone.
        EXPECT_EQ(first.vt, VT_BSTR);
        EXPECT_EQ(CString(first.bstrVal), CString(L"abc"));
        return values;
    };
    const auto forward = read(adOpenForwardOnly);
    // Whole numbers come as VT_I4 while they fit 32 bits; 5000000000 does not and comes as VT_I8.
    const std::vector<std::pair<VARTYPE, CString>> expected = {
        {VT_BSTR, L"abc"}, {VT_BSTR, L"xyz"}, {VT_BSTR, L"a longer text"}, {VT_BSTR, L"d\u00e9j\u00e0"},
        {VT_NULL, L""}, {VT_I4, L"7"}, {VT_R8, L"2.5"}, {VT_BSTR, L"abc"}, {VT_I8, L"5000000000"},
        {VT_I4, L"8"}, {VT_R8, L"-1.25"}, {VT_ARRAY | VT_UI1, L""}, {VT_BSTR, L""},
        // Around eight bytes, a letter beyond ASCII and a nul past the first eight: the text
        // ends at the nul, as a wide copy of it would.
        {VT_BSTR, L"abcdefgh"}, {VT_BSTR, L"abcdefghi"}, {VT_BSTR, L"abcdefgh\u00e9xyz"}, {VT_BSTR, L"abcdefghip"},
        {VT_BSTR, L"abcdefg"}};
    EXPECT_EQ(forward, expected);
    EXPECT_EQ(read(adOpenStatic), expected);
}

TEST(VyxAdo, AForwardOnlyReaderTakesItsRowsAsItMoves)
{
    const auto folder = Scratch("ado_forward");
    const auto db = MakeDatabase(folder);
    VyxAdo ado;
    ASSERT_EQ(ado.Connect(Jet(db)), 1);
    // With the two rows of MakeDatabase the ids run from 1 to 4, which the MoveLast check relies
    // on.
    ASSERT_EQ(ado.ExecuteSQL(L"INSERT INTO t (name) VALUES ('c'), ('d')"), 1);
    ASSERT_EQ(ado.OpenRecordset(L"SELECT id, name FROM t ORDER BY id", adOpenForwardOnly, adLockReadOnly), 1);
    EXPECT_EQ(ado.GetRecordCount(), -1);
    // The reader already stands on its first row after opening, so a field can be read without a
    // move.
    EXPECT_EQ(ado.IsBOF(), 0);
    CString name;
    ASSERT_EQ(ado.GetFieldValueByIndex(1, name), 1);
    EXPECT_EQ(name, CString(L"a"));
    // Other statements run on the connection while the reader is open.
    EXPECT_EQ(ado.ExecuteSQL(L"UPDATE t SET name = 'b' WHERE id = 2"), 1);
    EXPECT_EQ(Sqlite3(db, "SELECT name FROM t WHERE id = 2;"), "b\n");
    ASSERT_EQ(ado.MoveNext(), 1);
    ASSERT_EQ(ado.GetFieldValueByIndex(1, name), 1);
    // Row 2 was changed after the reader was opened, yet the new name appears: the row is fetched
    // by the move, not when opening.
    EXPECT_EQ(name, CString(L"b"));
    EXPECT_EQ(ado.MovePrevious(), 0);
    // Once the reader has moved on, going back to the first row is refused.
    EXPECT_EQ(ado.MoveFirst(), 0);
    // Going to the last row is still a forward move, so it is allowed and ends on id 4.
    ASSERT_EQ(ado.MoveLast(), 1);
    long id = 0;
    ASSERT_EQ(ado.GetFieldValueByIndex(0, id), 1);
    EXPECT_EQ(id, 4);
    EXPECT_EQ(ado.MoveNext(), 1);
    EXPECT_EQ(ado.IsEOF(), 1);
    // Past the last row there is no current row, so a field read fails although the move that led
    // there returned 1.
    EXPECT_EQ(ado.GetFieldValueByIndex(0, id), 0);
    EXPECT_EQ(ado.MoveNext(), 0);

    // A statement that gives no rows runs once and is refused as a reader; the reader over an
    // empty result is at both ends.
    EXPECT_EQ(ado.OpenRecordset(L"INSERT INTO t (name) VALUES ('once')", adOpenForwardOnly, adLockReadOnly), 0);
    EXPECT_EQ(Sqlite3(db, "SELECT count(*) FROM t WHERE name = 'once';"), "1\n");
    ASSERT_EQ(ado.OpenRecordset(L"SELECT id FROM t WHERE id < 0", adOpenForwardOnly, adLockReadOnly), 1);
    EXPECT_EQ(ado.IsBOF(), 1);
    EXPECT_EQ(ado.IsEOF(), 1);
    EXPECT_EQ(ado.OpenRecordset(L"SELECT nothing FROM t", adOpenForwardOnly, adLockReadOnly), 0);
    // Neither the refused insert nor the unknown column costs the connection.
    EXPECT_EQ(ado.IsConnected(), 1);
    // The connection may go before the reader: the reader still ends cleanly.
    ASSERT_EQ(ado.OpenRecordset(L"SELECT id FROM t", adOpenForwardOnly, adLockReadOnly), 1);
    ado.Disconnect();
    EXPECT_EQ(ado.IsConnected(), 0);
}
