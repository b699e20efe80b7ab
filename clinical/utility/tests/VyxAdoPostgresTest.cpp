/*
 * Drives VyxAdo against a real PostgreSQL server that the fixture creates for the suite and throws
 * away after it. The fixture's static folder, user prefix and running flag are set once, before
 * the first test; the tests then connect through the socket in that folder, or are skipped when
 * the server did not start. Stored data is checked through psql, so that VyxAdo is not its own
 * witness. Tables stay in the shared database from one test to the next, so each test creates
 * names of its own, and the test that stops the server has to run last.
 */
#include "utility/VyxAdo.h"

#include "SaltrekTestSupport.h"

#include "testkit/TestKit.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using saltrektest::Wide;

constexpr const char* kServerBin = "/usr/lib/postgresql/15/bin/";
// The semicolon, equals sign and quote all have a meaning in a connection string, so a password
// joined into one without quoting would be cut short or misread.
const std::string kPassword = "se;cret=\"pw";

// One throwaway server for the suite: its own folder, a Unix socket there, no TCP port.
class VyxAdoPostgres : public ::testing::Test {
protected:
    // A failing step leaves s_running false, which SetUp turns into a skip instead of a failure.
    static void SetUpTestSuite()
    {
        char name[] = "/tmp/pelidor-pg-XXXXXX";
        // mkdtemp writes the real name over the X's, so the argument has to be a writable array
        // and is a usable path only after the call.
        if (!::mkdtemp(name))
            return;
        s_folder = name;
        // The server refuses to run as root: then it runs as the package's own user.
        s_asUser = ::geteuid() == 0 ? "runuser -u postgres -- " : "";
        // mkdtemp gives the folder to its creator alone. Left with root, it could not be entered
        // by the postgres user, and initdb could not make its data folder there.
        if (::geteuid() == 0)
            testkit::RunTool("chown postgres " + testkit::Quote(s_folder));
        const auto pwfile = s_folder / "pw";
        // The unnamed stream is closed at the end of this statement, so the password is on disk
        // before initdb reads it.
        std::ofstream(pwfile) << kPassword << "\n";
        if (::geteuid() == 0)
            testkit::RunTool("chown postgres " + testkit::Quote(pwfile));
        std::string out;
        if (testkit::RunTool(s_asUser + kServerBin + "initdb -U clinic -A scram-sha-256 --pwfile="
                                 + testkit::Quote(pwfile) + " -D " + testkit::Quote(s_folder / "data"),
                             &out) != 0)
            return;
        // With -w the call returns when the server is ready or after 120 seconds, so the tests
        // need no waiting of their own. The folder given to -k is the one that ConnectionText and
        // Psql use as host.
        s_running = testkit::RunTool(s_asUser + kServerBin + "pg_ctl -w -t 120 -D " + testkit::Quote(s_folder / "data")
                                         + " -l " + testkit::Quote(s_folder / "log") + " -o \"-k " + s_folder.string()
                                         + " -c listen_addresses=''\" start",
                                     &out) == 0;
    }

    static void TearDownTestSuite()
    {
        // The folder also exists when initdb failed, so it is removed whether or not a server ran.
        // After the last test the server is already stopped; this second stop then has nothing to
        // do and its result is ignored.
        if (!s_folder.empty()) {
            StopServer();
            std::filesystem::remove_all(s_folder);
        }
    }

    static void StopServer()
    {
        // Immediate mode does not wait for sessions to finish, so the last test's statement, which
        // would sleep for 600 seconds, cannot hold up the stop.
        testkit::RunTool(s_asUser + kServerBin + "pg_ctl -w -m immediate -D " + testkit::Quote(s_folder / "data") + " stop");
    }

    void SetUp() override
    {
        if (!s_running)
            GTEST_SKIP() << "no PostgreSQL server could be started";
    }

    static CString ConnectionText()
    {
        return CString(L"Provider=PostgreSQL;Host=") + Wide(s_folder) + L";Database=postgres;";
    }

    static std::string Psql(const std::string& sql)
    {
        std::string out;
        // An absolute path after -h makes psql use the Unix socket in that folder. -X keeps a
        // user's own settings out, and -A with -t leaves bare values, with | between columns and a
        // line end after each row. The password is in single quotes because the shell would end
        // the command at its semicolon.
        testkit::RunTool("PGPASSWORD='" + std::string("se;cret=\"pw") + "' psql -X -q -A -t -h " + s_folder.string()
                             + " -U clinic -d postgres -c " + testkit::Quote(sql),
                         &out);
        return out;
    }

    static inline std::filesystem::path s_folder;
    static inline std::string s_asUser;
    static inline bool s_running = false;
};

// One connection goes through the whole range of calls, and later steps build on earlier ones: the
// single row inserted into t is the one that the rollback count and the photo checks rely on.
TEST_F(VyxAdoPostgres, BoundValuesTransactionsAndLongValuesOnAServer)
{
    VyxAdo ado;
    // The refused login runs on the same object as the good one after it, so a failed Connect must
    // leave the object able to connect.
    EXPECT_EQ(ado.Connect(ConnectionText(), L"clinic", L"wrong"), 0);
    EXPECT_EQ(ado.GetLogData().strFunction, CString(L"VyxAdo::Connect"));
    ASSERT_EQ(ado.Connect(ConnectionText(), L"clinic", Wide(kPassword)), 1) << saltrektest::Narrow(ado.GetLogData().strComment);
    EXPECT_EQ(ado.GetConnectionPassword(), CString());
    // The text searched for is a plain piece from the middle of the password, so it would be found
    // even if the password had been kept in a quoted form.
    EXPECT_EQ(ado.GetConnectionString().Find(L"cret"), -1);

    ASSERT_EQ(ado.ExecuteSQL(L"CREATE TABLE t (id serial PRIMARY KEY, name text, photo bytea)"), 1);
    // OpenTable and OpenSchema_Table are later given this name bare, so the quoting of its
    // apostrophe is left to them.
    ASSERT_EQ(ado.ExecuteSQL(L"CREATE TABLE \"it's\" (v text)"), 1);
    ASSERT_EQ(ado.CreateCommand(), 1);
    // Spliced into the statement, this value would close the literal and drop t. Reading it back
    // unchanged shows that it travelled as a value.
    ASSERT_EQ(ado.AppendParam(L"name", adVarWChar, adParamInput, 64, _variant_t(L"x'); DROP TABLE t; --")), 1);
    ASSERT_EQ(ado.ExecuteBindingQuery(L"INSERT INTO t (name) VALUES (?)"), 1);
    EXPECT_EQ(Psql("SELECT name FROM t"), "x'); DROP TABLE t; --\n");

    ASSERT_EQ(ado.BeginTrans(), 1);
    ASSERT_EQ(ado.ExecuteSQL(L"INSERT INTO t (name) VALUES ('gone')"), 1);
    ASSERT_EQ(ado.Rollback(), 1);
    // The one row is the bound insert from above; 'gone' went with the rollback.
    EXPECT_EQ(Psql("SELECT count(*) FROM t"), "1\n");

    ASSERT_EQ(ado.OpenTable(L"it's", adOpenKeyset, adLockOptimistic), 1);
    ASSERT_EQ(ado.AddNew(_variant_t(L"v"), _variant_t(L"a \"quoted\" 'value'")), 1);
    EXPECT_EQ(Psql("SELECT v FROM \"it's\""), "a \"quoted\" 'value'\n");

    const auto folder = saltrektest::Scratch("ado_pg_blob");
    // Both passes write the same row. A second photo added to the first instead of replacing it
    // would have 4000 bytes, not 2500.
    for (size_t size : {1500u, 2500u}) {
        std::vector<char> bytes(size);
        // The odd factor takes the pattern through all 256 byte values before it repeats. At i =
        // 59 it gives 768, a zero byte, so a copy that stops at a nul would be noticed.
        for (size_t i = 0; i < size; ++i)
            bytes[i] = static_cast<char>(i * 13 + 1);
        const auto in = folder / ("in" + std::to_string(size));
        std::ofstream(in, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(size));
        ASSERT_EQ(ado.OpenRecordset(L"SELECT id, name, photo FROM t", adOpenKeyset, adLockOptimistic), 1);
        ASSERT_EQ(ado.FileToBlob(L"photo", Wide(in)), 1);
        ASSERT_EQ(ado.Update(vtMissing, vtMissing), 1) << saltrektest::Narrow(ado.GetLogData().strComment);
        EXPECT_EQ(Psql("SELECT length(photo) FROM t"), std::to_string(size) + "\n");
        ASSERT_EQ(ado.OpenRecordset(L"SELECT photo FROM t", adOpenStatic, adLockReadOnly), 1);
        const auto out = folder / ("out" + std::to_string(size));
        ASSERT_EQ(ado.BlobToFile(LONG(0), Wide(out)), 1);
        EXPECT_EQ(saltrektest::ReadAll(out), std::string(bytes.begin(), bytes.end()));
    }

    ASSERT_EQ(ado.ExecuteSQL(L"CREATE FUNCTION twice(a integer, OUT doubled integer) AS 'SELECT a * 2' LANGUAGE sql"), 1);
    ASSERT_EQ(ado.CreateCommand(), 1);
    ASSERT_EQ(ado.AppendParam(L"a", adInteger, adParamInput, 4, _variant_t(21)), 1);
    // An output parameter is appended without a value. The order of the appends gives its index: a
    // is 0 and doubled is 1, as used in the calls below.
    ASSERT_EQ(ado.AppendParam(L"doubled", adInteger, adParamOutput, 4, _variant_t()), 1);
    ASSERT_EQ(ado.ExecuteStoreProc(L"twice"), 1) << saltrektest::Narrow(ado.GetLogData().strComment);
    _variant_t doubled;
    ASSERT_EQ(ado.GetParamValue(1, doubled), 1);
    // The result has to arrive as a number, not as the text "42".
    EXPECT_EQ(doubled.vt, VT_I4);
    EXPECT_EQ(doubled.lVal, 42);
    EXPECT_EQ(ado.IsOupputParam(1), 1);
    EXPECT_EQ(ado.IsOupputParam(0), 0);

    ASSERT_EQ(ado.OpenSchema_Table(nullptr, L"it's", nullptr, nullptr), 1);
    EXPECT_EQ(ado.GetRecordCount(), 1);
}

// Each case runs on a connection of its own, so its log entry and state cannot come from the case
// before; the table kept is shared and has to survive all of them.
TEST_F(VyxAdoPostgres, RefusedStatementsKeepTheConnectionAndTheData)
{
    VyxAdo setup;
    ASSERT_EQ(setup.Connect(ConnectionText(), L"clinic", Wide(kPassword)), 1);
    ASSERT_EQ(setup.ExecuteSQL(L"CREATE TABLE kept (id integer, name text)"), 1);
    ASSERT_EQ(setup.ExecuteSQL(L"INSERT INTO kept VALUES (1, 'a'), (2, 'b')"), 1);
    // The value is too large for an int, so it is written unsigned and cast to the negative number
    // that nCode holds.
    constexpr int kInCommand = static_cast<int>(0x80040E14u);
    const struct {
        const char* what;
        std::function<int(VyxAdo&)> run;
        const wchar_t* function;
    } cases[] = {
        {"fewer values than markers",
         [](VyxAdo& a) {
             // One value is given for two markers. If the statement ran with the second one left
             // null, id = 1 would still delete a row, and the check of kept would show it.
             a.CreateCommand();
             a.AppendParam(L"id", adInteger, adParamInput, 4, _variant_t(1));
             return a.ExecuteBindingQuery(L"DELETE FROM kept WHERE id = ? OR name = ?");
         },
         L"VyxAdo::ExecuteBindingQuery"},
        {"a second statement after the first", [](VyxAdo& a) { return a.ExecuteSQL(L"SELECT 1; DROP TABLE kept"); },
         L"VyxAdo::ExecuteSQL"},
        {"a statement the engine cannot read", [](VyxAdo& a) { return a.ExecuteSQL(L"DELETE FROM WHERE"); },
         L"VyxAdo::ExecuteSQL"},
        {"a table that is not there", [](VyxAdo& a) { return a.ExecuteSQL(L"DELETE FROM nowhere"); }, L"VyxAdo::ExecuteSQL"},
    };
    for (const auto& c : cases) {
        VyxAdo ado;
        ASSERT_EQ(ado.Connect(ConnectionText(), L"clinic", Wide(kPassword)), 1);
        EXPECT_EQ(c.run(ado), 0) << c.what;
        EXPECT_EQ(ado.GetLogData().nCode, kInCommand) << c.what;
        EXPECT_EQ(ado.GetLogData().strFunction, CString(c.function)) << c.what;
        EXPECT_EQ(ado.IsConnected(), 1) << c.what;
        // PostgreSQL refuses further statements in a transaction that has failed, so this harmless
        // one shows that the session was not left in such a state.
        EXPECT_EQ(ado.ExecuteSQL(L"SELECT 1"), 1) << c.what;
        EXPECT_EQ(Psql("SELECT id, name FROM kept ORDER BY id"), "1|a\n2|b\n") << c.what;
    }
}

TEST_F(VyxAdoPostgres, RecordsetMovesAndFieldValuesAsTables)
{
    VyxAdo ado;
    ASSERT_EQ(ado.Connect(ConnectionText(), L"clinic", Wide(kPassword)), 1);
    ASSERT_EQ(ado.ExecuteSQL(L"CREATE TABLE moves (id integer, name text)"), 1);
    ASSERT_EQ(ado.ExecuteSQL(L"INSERT INTO moves VALUES (1, 'a'), (2, 'b'), (3, 'c')"), 1);

    // Each cursor: the count it tells, then a walk of moves with the result of each and the id
    // it stands on (0: past either end).
    struct Step {
        int (VyxAdo::*move)();
        int result;
        long id;
    };
    const struct {
        const char* name;
        CursorTypeEnum cursor;
        // -1 means that the count is not known: the forward-only cursor does not tell how many
        // rows are to come.
        long count;
        // The forward-only walk starts on id 1: next gives 2, previous is refused and stays on 2,
        // next gives 3. The following next steps past the last row and still returns 1; only the
        // one after it returns 0.
        std::vector<Step> steps;
    } cursors[] = {
        {"forward only", adOpenForwardOnly, -1,
         {{&VyxAdo::MoveNext, 1, 2}, {&VyxAdo::MovePrevious, 0, 2}, {&VyxAdo::MoveNext, 1, 3},
          {&VyxAdo::MoveNext, 1, 0}, {&VyxAdo::MoveNext, 0, 0}}},
        {"keyset", adOpenKeyset, 3,
         {{&VyxAdo::MoveLast, 1, 3}, {&VyxAdo::MovePrevious, 1, 2}, {&VyxAdo::MoveFirst, 1, 1},
          {&VyxAdo::MovePrevious, 1, 0}, {&VyxAdo::MovePrevious, 0, 0}}},
        {"static", adOpenStatic, 3,
         {{&VyxAdo::MoveNext, 1, 2}, {&VyxAdo::MoveNext, 1, 3}, {&VyxAdo::MovePrevious, 1, 2},
          {&VyxAdo::MoveLast, 1, 3}, {&VyxAdo::MoveNext, 1, 0}}},
        {"dynamic", adOpenDynamic, 3,
         {{&VyxAdo::MoveLast, 1, 3}, {&VyxAdo::MoveFirst, 1, 1}, {&VyxAdo::MoveNext, 1, 2}}},
    };
    for (const auto& c : cursors) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(ado.OpenRecordset(L"SELECT id, name FROM moves ORDER BY id", c.cursor, adLockReadOnly), 1);
        EXPECT_EQ(ado.GetRecordCount(), c.count);
        long id = -1;
        ASSERT_EQ(ado.GetFieldValueByIndex(0, id), 1);
        EXPECT_EQ(id, 1);
        int n = 0;
        for (const Step& s : c.steps) {
            SCOPED_TRACE(++n);
            EXPECT_EQ((ado.*s.move)(), s.result);
            // At either end no field is read, so this 0 is what gets compared with the step's id.
            id = 0;
            if (!ado.IsEOF() && !ado.IsBOF())
                ado.GetFieldValueByIndex(0, id);
            EXPECT_EQ(id, s.id);
        }
    }

    // Each column type of the server: the value read as text, as a whole number and as a real
    // (empty: refused). Numbers come through the value's text, so a date gives its year and a
    // boolean true its -1.
    ASSERT_EQ(ado.ExecuteSQL(L"CREATE TABLE typed (i integer, b bigint, r double precision, n numeric(10,3), "
                             L"t text, d timestamp, f boolean, z integer)"),
              1);
    // 9007199254740993 is 2^53 + 1, the first whole number that a double cannot hold. Read as a
    // whole number it must stay exact; read as a real it becomes 9007199254740992.
    ASSERT_EQ(ado.ExecuteSQL(L"INSERT INTO typed VALUES (-7, 9007199254740993, 2.5, 12.125, '41', "
                             L"'2009-03-15 10:20:30', true, NULL)"),
              1);
    ASSERT_EQ(ado.OpenRecordset(L"SELECT * FROM typed", adOpenStatic, adLockReadOnly), 1);
    const struct {
        const char* column;
        const char* text;
        const char* whole;
        const char* real;
    } values[] = {
        {"i", "-7", "-7", "-7"},
        {"b", "9007199254740993", "9007199254740993", "9007199254740992"},
        {"r", "2.5", "2", "2.5"},
        {"n", "12.125", "12", "12.125"},
        {"t", "41", "41", "41"},
        {"d", "2009-03-15 10:20:30", "2009", "2009"},
        {"f", "-1", "-1", "-1"},
        {"z", "", "", ""},
    };
    for (const auto& v : values) {
        SCOPED_TRACE(v.column);
        const CString name(v.column);
        // The preset text shows that reading the null column z clears the target instead of
        // leaving it alone.
        CString text = L"unset";
        ado.GetFieldValueByName(name, text);
        EXPECT_EQ(saltrektest::Narrow(text), v.text);
        long whole = 123456;
        const std::string wholeText = ado.GetFieldValueByName(name, whole) ? std::to_string(whole) : "";
        EXPECT_EQ(wholeText, v.whole);
        double real = 0.25;
        char buffer[64] = "";
        // Seventeen digits tell any two doubles apart, so the expected ...992 cannot be hidden by
        // a shorter print.
        if (ado.GetFieldValueByName(name, real))
            std::snprintf(buffer, sizeof buffer, "%.17g", real);
        EXPECT_EQ(std::string(buffer), v.real);
    }
}

// Last in the suite: it stops the server under two live connections, one of them in the middle
// of a statement and one between statements.
TEST_F(VyxAdoPostgres, ZZ_AStoppedServerDropsTheConnection)
{
    VyxAdo busy, idle;
    ASSERT_EQ(busy.Connect(ConnectionText(), L"clinic", Wide(kPassword)), 1);
    ASSERT_EQ(idle.Connect(ConnectionText(), L"clinic", Wide(kPassword)), 1);
    // Written by the statement's thread and read only after the join, so it needs no lock.
    int busyResult = -1;
    std::thread statement([&] { busyResult = busy.ExecuteSQL(L"SELECT pg_sleep(600)"); });
    // The stop has to hit a statement in progress, so the test waits until the server itself lists
    // it. The query doing the looking has a different text and does not count itself.
    const bool running = testkit::WaitUntil(
        [] { return Psql("SELECT count(*) FROM pg_stat_activity WHERE query = 'SELECT pg_sleep(600)'") == "1\n"; });
    StopServer();
    statement.join();
    // Checked only after the join: a failed ASSERT returns from the test, and destroying a thread
    // that is still joinable would end the whole program.
    ASSERT_TRUE(running);
    EXPECT_EQ(busyResult, 0);
    EXPECT_EQ(busy.GetLogData().nCode, static_cast<int>(E_FAIL));
    EXPECT_EQ(busy.GetLogData().strFunction, CString(L"VyxAdo::ExecuteSQL"));
    EXPECT_FALSE(busy.GetLogData().strComment.IsEmpty());
    EXPECT_EQ(busy.IsConnected(), 0);

    // Nothing was under way on this connection when the server went, so its next statement is what
    // meets the loss. IsConnected is asked only after that.
    EXPECT_EQ(idle.ExecuteSQL(L"SELECT 1"), 0);
    EXPECT_EQ(idle.GetLogData().nCode, static_cast<int>(E_FAIL));
    EXPECT_EQ(idle.IsConnected(), 0);
    EXPECT_EQ(idle.Reconnect(), 0);
    // A dropped object does not reconnect by itself; the statement simply fails.
    EXPECT_EQ(busy.ExecuteSQL(L"SELECT 1"), 0);
}

} // namespace
