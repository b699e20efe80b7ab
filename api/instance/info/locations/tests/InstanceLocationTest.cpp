// File locations of an instance record: the archive's location, syntax and login texts, the
// walk in priority order, the volume roots a path must stay under, and the share tests.
#include "api/framework/CorbantEntry.h"
#include "api/host/IXInfoFromServer.h"
#include "api/host/ObjectIds.h"
#include "api/host/tests/SystemInfoFake.h"
#include "api/instance/VDataInstanceInfo.h"
#include "api/instance/VShareLogin.h"
#include "api/study/VDataStudyInfo.h"
#include "base/DebugOutput.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>

namespace instancelocationtest {

// The default rank is the largest int, the same value GetVolumeAccessRank gives for an unknown
// code, so a volume listed without a rank sorts behind the ranked ones.
struct Volume {
    CString share;
    CString root;
    CString user;
    CString password;
    int rank = 0x7fffffff;
};

// Stands in for the server's volume table. Share, root and login answers go through Find and so
// depend on both code and cs, while the rank is looked up by code alone.
class FakeServer : public IXInfoFromServer {
public:
    int GetUserID() override { return 1; }
    int IsMainDBCheck() override { return 0; }
    int IsCombineSeriesByDescription() override { return 0; }
    int GetJobOpenType() override { return 0; }
    int GetLocalJobFolder(CString&) override { return 0; }
    int IsFrameOfReferenceCompared() override { return 0; }
    CString GetVolumeShareName(CString code, CString cs) override
    {
        return Find(code, cs) ? Find(code, cs)->share : CString();
    }
    CString GetVolumeRootPath(CString code, CString cs) override
    {
        return Find(code, cs) ? Find(code, cs)->root : CString();
    }
    // For a volume Find does not know, the result is 0 and user and password are left as the
    // caller passed them. The login test relies on this when it expects "kept" to survive the
    // lookup of V9.
    int GetVolumeLogin(CString code, CString& user, CString& password, CString cs) override
    {
        const Volume* volume = Find(code, cs);
        if (volume == nullptr)
            return 0;
        user = volume->user;
        password = volume->password;
        return 1;
    }
    CString GetHSMShareName() override { return hsm; }
    int IsVolumePriorityEnabled() override { return priority; }
    int GetVolumeAccessRank(CString code) override
    {
        code.MakeUpper();
        const auto found = volumes.find(code.str());
        return found == volumes.end() ? 0x7fffffff : found->second.rank;
    }

    // The code is taken by value because it is upper-cased for the lookup. An empty cs matches, as
    // does "CS1" in any case; another cs hides a volume that exists. The pointer leads into the
    // map, so it holds only as long as that entry stays.
    const Volume* Find(CString code, const CString& cs) const
    {
        code.MakeUpper();
        const auto found = volumes.find(code.str());
        if (found == volumes.end() || (!cs.IsEmpty() && cs.CompareNoCase(L"CS1") != 0))
            return nullptr;
        return &found->second;
    }

    // Keys must be upper case: lookups upper-case the code they are given, so an entry stored as
    // "v1" would never be found.
    std::map<std::wstring, Volume> volumes;
    CString hsm;
    int priority = 0;
};

using FakeSystemInfo = SystemInfoFake;

// Plain pointers to the fixture's members, because Lookup is a free function and has no other way
// to reach them. They are set in SetUp and cleared in TearDown.
FakeServer* g_server = nullptr;
FakeSystemInfo* g_system = nullptr;

// Gives null for ids other than these two, and for these two as well while no fixture is set up.
void* Lookup(int id)
{
    if (id == corbant::kGlobalInfoFromServer)
        return g_server;
    if (id == corbant::kGlobalSystemInfo)
        return g_system;
    return nullptr;
}

// Reaches into the protected record to set states that the tests need and that the location texts
// do not produce.
class Record : public CVDataInstanceInfo {
public:
    // Call this before ParseFilePathInfo: the path takes position 0 in each of the three lists,
    // and the archive's locations then follow from 1. All three get an entry so that one location
    // id still addresses the same location in each.
    void SetOnCall(const CString& path)
    {
        m_record.WriteRare().m_strOncallPath = path;
        m_record.m_nOnCall = 1;
        for (auto* list : {&m_record.m_filePaths, &m_record.m_volumeCodes, &m_record.m_shareNames})
            list->push_back(path);
    }
    void SetOpenType(int type) { m_record.m_nOpenType = type; }
};

// Members are destroyed in reverse order, so the record goes before the study it points to.
// TearDown runs before either, which takes the lookup away while the fakes still exist.
class InstanceLocationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // V1 has a worse rank than V2, so priority order differs from text order. V3's share is in
        // mixed case so that share tests must compare without case.
        server.volumes[L"V1"] = Volume{L"img", L"/mnt/img/", L"reader", L"pw-one", 5};
        server.volumes[L"V2"] = Volume{L"img2", L"/mnt/img2/", L"reader2", L"pw-two", 1};
        server.volumes[L"V3"] = Volume{L"Hsm", L"/mnt/hsm/", L"", L"", 1};
        g_server = &server;
        g_system = &system;
        SetGlobalObjectInterface(&Lookup);
        // The only non-empty cs that Find accepts. With another value the volumes would look
        // unknown and no root would be joined.
        study.Record().SetCSCode(L"CS1");
        record.Identity().SetParentStudy(&study);
    }
    void TearDown() override
    {
        SetGlobalObjectInterface(nullptr);
        g_server = nullptr;
        g_system = nullptr;
    }

    FakeServer server;
    FakeSystemInfo system;
    CVDataStudyInfo study;
    Record record;
};

TEST_F(InstanceLocationTest, LocationTextGivesOneLocationPerVolumeCode)
{
    // The 2 is not the number of locations: the next test gets the same 2 from texts that give one
    // location or none. The list sizes tell the count.
    EXPECT_EQ(record.Locations().ParseFilePathInfo(L"2024/01/a.dcm|V1|V2"), 2);
    ASSERT_EQ(record.Locations().GetFileLocations().size(), 2u);
    EXPECT_EQ(record.Locations().GetVolumeCode(1), L"V2");
    EXPECT_EQ(record.Locations().GetShareName(0), L"img");
    EXPECT_EQ(record.Locations().GetShareName(1), L"img2");
    EXPECT_EQ(record.GetFileLocation(0), L"/mnt/img/2024/01/a.dcm");
    EXPECT_EQ(record.GetFileLocation(1), L"/mnt/img2/2024/01/a.dcm");
    EXPECT_EQ(record.GetFileLocation(2), L"");
    EXPECT_EQ(record.GetFileLocation(-1), L"");
    EXPECT_EQ(record.Locations().GetShareName(-1), L"");
    // The fake's priority switch is still 0 here, so parsing builds no priority list and locations
    // are tried in text order.
    EXPECT_EQ(record.ViewState().GetVolumePriority(), nullptr);
}

// A code of one character is dropped, so "a.dcm|V" yields no location. A text without a bar is
// read as a code, not as a path: "V1" gives one location with an empty path, which then reads as
// the volume's root.
TEST_F(InstanceLocationTest, ShortAndBareLocationTexts)
{
    const struct {
        const wchar_t* text;
        size_t locations;
        const wchar_t* code;
    } cases[] = {
        {L"a.dcm|V", 0, L""},
        {L"V1", 1, L"V1"},
        {L"V", 0, L""},
        {L"", 0, L""},
    };
    for (const auto& c : cases) {
        Record fresh;
        fresh.Identity().SetParentStudy(&study);
        EXPECT_EQ(fresh.Locations().ParseFilePathInfo(c.text), 2) << c.text;
        ASSERT_EQ(fresh.Locations().GetFileLocations().size(), c.locations) << c.text;
        EXPECT_EQ(fresh.Locations().GetVolumeCode(0), c.code) << c.text;
    }
    Record bare;
    bare.Identity().SetParentStudy(&study);
    bare.Locations().ParseFilePathInfo(L"V1");
    EXPECT_EQ(bare.GetFileLocation(0), L"/mnt/img/");

    // With no lookup installed there is no server to ask, so parsing answers 0 and leaves the
    // lists empty. TearDown clears the lookup again, which changes nothing.
    SetGlobalObjectInterface(nullptr);
    Record alone;
    EXPECT_EQ(alone.Locations().ParseFilePathInfo(L"a.dcm|V1"), 0);
    EXPECT_TRUE(alone.Locations().GetFileLocations().empty());
    EXPECT_EQ(alone.GetFileLocation(0), L"");
}

// Two dots count only as a whole path component, with either slash as separator: "a..b/c.dcm" is
// kept and "2024\\..\\x" is not. A leading slash or a drive letter is refused too, even in the
// relative form "c:x.dcm".
TEST_F(InstanceLocationTest, PathsThatLeaveTheVolumeAreRefused)
{
    const struct {
        const wchar_t* path;
        bool kept;
    } cases[] = {
        {L"2024/a.dcm", true},     {L"2024\\a.dcm", true},   {L"a..b/c.dcm", true},   {L"./a.dcm", true},
        {L"../etc/passwd", false}, {L"2024/../../x", false}, {L"2024\\..\\x", false}, {L"..", false},
        {L"/etc/passwd", false},   {L"\\etc\\x", false},     {L"C:\\x.dcm", false},   {L"c:x.dcm", false},
    };
    for (const auto& c : cases) {
        Record fresh;
        fresh.Identity().SetParentStudy(&study);
        fresh.Locations().ParseFilePathInfo(CString(c.path) + L"|V1|V2");
        // A refused path shows up as an empty location text, and the second volume is checked as
        // well because the same path is joined to each root.
        EXPECT_EQ(fresh.GetFileLocation(0).IsEmpty(), !c.kept) << c.path;
        EXPECT_EQ(fresh.GetFileLocation(1).IsEmpty(), !c.kept) << c.path;
    }
    // Without a study the root is unknown and nothing is joined.
    Record orphan;
    orphan.Locations().ParseFilePathInfo(L"a.dcm|V1");
    EXPECT_EQ(orphan.GetFileLocation(0), L"");
}

TEST_F(InstanceLocationTest, OnCallCopyComesFirstAndIsTheMainLocation)
{
    // Must precede the parse so that the on-call copy is location 0 and V1 becomes location 1.
    record.SetOnCall(L"/oncall/a.dcm");
    record.Locations().ParseFilePathInfo(L"a.dcm|V1");
    EXPECT_EQ(record.GetFileLocation(0), L"/oncall/a.dcm");
    EXPECT_EQ(record.GetFileLocation(1), L"/mnt/img/a.dcm");
    EXPECT_EQ(record.GetLocationID(), 0);
    EXPECT_EQ(record.Locations().IsMainLocation(), 1);
    system.texts[corbant::kSystemInfoMainLocation] = L"\\\\server\\img";
    EXPECT_EQ(record.Locations().IsMainLocation(), 1); // the on-call share name is empty
    // With two locations and no priority list the walk is 0, 1, then -1. Once it has ended,
    // further calls keep answering -1 instead of starting again.
    EXPECT_EQ(record.Locations().NextLocationID(), 1);
    EXPECT_EQ(record.Locations().IsMainLocation(), 1);
    EXPECT_EQ(record.Locations().NextLocationID(), -1);
    EXPECT_EQ(record.Locations().NextLocationID(), -1);
    EXPECT_EQ(record.GetFileLocation(-1), L"");

    // Two syntaxes become three entries: the on-call copy at 0 takes the first archive syntax, so
    // the lists stay aligned with the file locations.
    EXPECT_EQ(record.Locations().ParseTransferSyntex(L"1.2.840.10008.1.2.1@1.2.840.10008.1.2.4.70"), 2);
    ASSERT_EQ(record.Locations().GetTransferSyntaxes().size(), 3u);
    EXPECT_EQ(record.GetTransferSyntax(0), L"1.2.840.10008.1.2.1");
    EXPECT_EQ(record.GetTransferSyntax(1), L"1.2.840.10008.1.2.1");
    EXPECT_EQ(record.GetTransferSyntax(2), L"1.2.840.10008.1.2.4.70");
    EXPECT_EQ(record.Locations().ModifyTransferSyntax(2, L"1.2.840.10008.1.2.4.70"), 0);
    EXPECT_EQ(record.Locations().ModifyTransferSyntax(2, L"1.2.840.10008.1.2"), 1);
    EXPECT_EQ(record.GetTransferSyntax(2), L"1.2.840.10008.1.2");
    // Position 3 lies past the three entries, so nothing is replaced and the answer is 0, the same
    // as for an equal syntax.
    EXPECT_EQ(record.Locations().ModifyTransferSyntax(3, L"1.2"), 0);
    EXPECT_EQ(record.Locations().ParseTransferSyntex(L""), 0);
}

// A separator at the very start does not split, so "@1.3" stays one entry with its sign. One at
// the end does, and leaves an empty last entry.
TEST_F(InstanceLocationTest, TransferSyntaxTextsWithoutOnCall)
{
    const struct {
        const wchar_t* text;
        std::vector<std::wstring> syntaxes;
    } cases[] = {
        {L"1.2", {L"1.2"}},
        {L"1.2@1.3@1.4", {L"1.2", L"1.3", L"1.4"}},
        {L"@1.3", {L"@1.3"}},
        {L"1.2@", {L"1.2", L""}},
    };
    for (const auto& c : cases) {
        Record fresh;
        fresh.Locations().ParseTransferSyntex(c.text);
        // Must be an ASSERT: the loop below indexes the list by the expected size and would read
        // past a shorter one.
        ASSERT_EQ(fresh.Locations().GetTransferSyntaxes().size(), c.syntaxes.size()) << c.text;
        for (size_t i = 0; i < c.syntaxes.size(); ++i)
            EXPECT_EQ(fresh.Locations().GetTransferSyntaxes()[i].str(), c.syntaxes[i]) << c.text;
    }
}

TEST_F(InstanceLocationTest, PriorityListOrdersTheWalk)
{
    // Has to be set before the parse, which is where the priority list is built.
    server.priority = 1;
    server.volumes[L"V4"] = Volume{L"arc", L"/mnt/arc/", L"", L"", 1};
    record.Locations().ParseFilePathInfo(L"a.dcm|V1|V2|V4");
    ASSERT_NE(record.ViewState().GetVolumePriority(), nullptr);
    // The list holds location ids, lowest rank first, with equal ranks in text order. V1, V2 and
    // V4 have ranks 5, 1 and 1, so ids 1 and 2 come before id 0.
    EXPECT_EQ(*record.ViewState().GetVolumePriority(), (std::vector<int>{1, 2, 0}));
    EXPECT_EQ(record.GetLocationID(), 1);
    EXPECT_EQ(record.Locations().NextLocationID(), 2);
    EXPECT_EQ(record.Locations().NextLocationID(), 0);
    EXPECT_EQ(record.Locations().NextLocationID(), -1);
    // The argument is a position in the walk, not the id that GetLocationID returns: position 0
    // maps to id 1 here. It also restarts a walk that has run out.
    record.Locations().SetLocationID(0);
    EXPECT_EQ(record.GetLocationID(), 1);

    // A single location needs no order; a new text replaces the old list.
    Record single;
    single.Identity().SetParentStudy(&study);
    single.Locations().ParseFilePathInfo(L"a.dcm|V1");
    EXPECT_EQ(single.ViewState().GetVolumePriority(), nullptr);
}

TEST_F(InstanceLocationTest, PriorityListOfTheCasesOrder)
{
    server.priority = 1;
    // Ranks 1, 1, 5 keep the first two and put V1 last; the walk of 2, 0, 1 from V1, V3, V2.
    Record walk;
    walk.Identity().SetParentStudy(&study);
    walk.Locations().ParseFilePathInfo(L"a.dcm|V1|V3|V2");
    ASSERT_NE(walk.ViewState().GetVolumePriority(), nullptr);
    EXPECT_EQ(*walk.ViewState().GetVolumePriority(), (std::vector<int>{1, 2, 0}));
    // The list is overwritten by hand so that the walk is shown to follow the list itself and not
    // the ranks: positions 0, 1, 2 now map to ids 2, 0, 1.
    walk.ViewState().GetVolumePriority()->assign({2, 0, 1});
    EXPECT_EQ(walk.GetLocationID(), 2);
    EXPECT_EQ(walk.Locations().NextLocationID(), 0);
    EXPECT_EQ(walk.Locations().NextLocationID(), 1);
    EXPECT_EQ(walk.Locations().NextLocationID(), -1);
}

TEST_F(InstanceLocationTest, VolumeLoginsComeFromTheSiteProfile)
{
    record.SetOnCall(L"/oncall/a.dcm");
    // Gives three locations: the on-call copy at 0, V1 at 1 and V9, which the server does not
    // know, at 2.
    record.Locations().ParseFilePathInfo(L"a.dcm|V1|V9");
    CString user = L"old";
    CString password = L"old";
    EXPECT_EQ(record.Locations().GetVolLogin(0, user, password), 1); // the on-call path names no volume
    EXPECT_EQ(user, L"old");
    Record noCode;
    noCode.Identity().SetParentStudy(&study);
    // A bar with nothing after it still makes a location, but one with an empty code. Its login is
    // cleared to empty texts, and its path is returned without a root before it.
    noCode.Locations().ParseFilePathInfo(L"a.dcm|");
    EXPECT_EQ(noCode.Locations().GetVolLogin(0, user, password), 1);
    EXPECT_EQ(user, L"");
    EXPECT_EQ(password, L"");
    EXPECT_EQ(noCode.GetFileLocation(0), L"a.dcm");
    EXPECT_EQ(record.Locations().GetVolLogin(1, user, password), 1);
    EXPECT_EQ(user, L"reader");
    EXPECT_EQ(password, L"pw-one");
    user = L"kept";
    EXPECT_EQ(record.Locations().GetVolLogin(2, user, password), 1); // unknown volume
    EXPECT_EQ(user, L"kept");
    // The result tells whether the id lies in the lists, not whether a login was found: unknown V9
    // gave 1 above, while 3 and -1 give 0.
    EXPECT_EQ(record.Locations().GetVolLogin(3, user, password), 0);
    EXPECT_EQ(record.Locations().GetVolLogin(-1, user, password), 0);
    for (int id = -1; id < 4; ++id) {
        EXPECT_EQ(record.Locations().GetUserNameW(id), L"");
        EXPECT_EQ(record.Locations().GetPassword(id), L"");
    }
}

// Shares are compared without case against the last component of the configured text, whole and
// not by prefix: "img" does not match "\\\\server\\img2". Either slash works and a trailing one is
// ignored.
TEST_F(InstanceLocationTest, MainAndHSMSharesMatchAsWholeComponents)
{
    const struct {
        const wchar_t* text;
        const wchar_t* code;
        int main;
        int hsm;
    } cases[] = {
        {L"\\\\server\\IMG", L"V1", 1, 0}, {L"\\\\server\\img2", L"V1", 0, 0}, {L"\\\\server\\img2", L"V2", 1, 0},
        {L"//server/hsm/", L"V3", 1, 1},   {L"\\\\server\\hsmx", L"V3", 0, 1},
    };
    server.hsm = L"\\\\vault\\HSM";
    for (const auto& c : cases) {
        system.texts[corbant::kSystemInfoMainLocation] = c.text;
        Record fresh;
        fresh.Identity().SetParentStudy(&study);
        fresh.Locations().ParseFilePathInfo(CString(L"a.dcm|") + c.code);
        EXPECT_EQ(fresh.Locations().IsMainLocation(), c.main) << c.text << " " << c.code;
        EXPECT_EQ(fresh.IsHSMVolumeLocation(), c.hsm) << c.code;
    }
    server.hsm = L"\\\\vault\\hsm2";
    EXPECT_EQ(record.Locations().ParseFilePathInfo(L"a.dcm|V3"), 2);
    EXPECT_EQ(record.IsHSMVolumeLocation(), 0);
    // The main location text is still the last case's "\\\\server\\hsmx", which gave 0 for V3, so
    // the 1 expected next comes from open type 3 alone.
    record.SetOpenType(3);
    EXPECT_EQ(record.Locations().IsMainLocation(), 1);
    // A bare name without a server matches as well, but only once the open type is back to 0;
    // under type 3 the answer stays 0.
    server.hsm = L"hsm";
    EXPECT_EQ(record.IsHSMVolumeLocation(), 0);
    record.SetOpenType(0);
    EXPECT_EQ(record.IsHSMVolumeLocation(), 1);
    server.hsm = L"";
    EXPECT_EQ(record.IsHSMVolumeLocation(), 0);
}

TEST_F(InstanceLocationTest, TracesCarryNoPassword)
{
    setenv("PELIDOR_DEBUG_OUTPUT", "1", 1);
    ::testing::internal::CaptureStderr();
    record.Locations().ParseLoginInfo(L"reader\u0101pw-secret-1\u0202other\u0101pw-secret-2");
    record.Locations().ParseFilePathInfo(L"a.dcm|V1|V3");
    server.hsm = L"hsm";
    record.IsHSMVolumeLocation();
    record.Locations().IsMainLocation();
    CString user;
    CString password;
    record.Locations().GetVolLogin(0, user, password);
    record.GetFileLocation(0);
    const std::string traced = ::testing::internal::GetCapturedStderr();
    // Checks that the capture really holds trace output. When tracing is off there is none, and
    // the searches below then pass on an empty text.
    if (IsDebugOutputEnabled()) {
        EXPECT_NE(traced.find("IsHSMVolumeLocation"), std::string::npos);
    }
    // The first text is the common start of both parsed passwords; the second is V1's, which
    // GetVolLogin fetched from the server.
    for (const char* secret : {"pw-secret", "pw-one"})
        EXPECT_EQ(traced.find(secret), std::string::npos) << secret;
    ASSERT_EQ(record.Locations().GetShareLogins().size(), 2u);
    EXPECT_EQ(record.Identity().GetShareLogin(1)->GetUserName(), L"other");
}

} // namespace instancelocationtest
