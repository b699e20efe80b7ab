// The information from the server: volumes from the archive's answers and their access paths by
// the workstation's place, the account list, the volume priorities, the getter forms and the
// defaults the libraries read before the server says anything.
#include "Shell/XInfoFromServer.h"
#include "api/host/XmlHelpers.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

IXMLDOMDocumentPtr Parse(const wchar_t* text)
{
    IXMLDOMDocumentPtr document = CreateEmptyXMLDocument(FALSE);
    EXPECT_TRUE(document->loadXML(text));
    return document;
}

constexpr const wchar_t* kVolumes = LR"(<answer><vol>
  <v CODE="V1" type="nas" user="u1" pass="p1"><iis>http://web/v1</iis><local>\\srv\v1</local><share>vol1</share></v>
  <v code="v1" type="nas2" user="u2" pass="p2"><iis>http://web/v1b</iis><local>\\srv\v1b</local><share>other</share></v>
  <v code="V2"><iis>http://web/v2/</iis></v>
</vol></answer>)";

} // namespace

TEST(InfoFromServer, DefaultsBeforeTheServerSpeaks)
{
    CXInfoFromServer info;
    EXPECT_EQ(info.GetUserKey(), -1);
    EXPECT_EQ(info.Volumes().IsInsideClient(), 1);
    EXPECT_EQ(info.Options().GetSaveExamStatus(), 250);
    EXPECT_EQ(info.GetJobOpenType(), -1);
    EXPECT_EQ(info.Options().GetSiteOption9(), 1);
    EXPECT_EQ(info.Options().GetSiteOption10(), 1);
    EXPECT_EQ(info.Options().GetSiteOption20(), 0);
    EXPECT_EQ(info.GetRatioPercent1(), 30);
    EXPECT_EQ(info.GetRatioPercent2(), 50);
    // The tools ask through the host's interface.
    info.Options().SetRatioPercent1(40);
    IXInfoFromServer& asked = info;
    EXPECT_EQ(asked.GetRatioPercent1(), 40);
    EXPECT_EQ(asked.GetRatioPercent2(), 50);
    int timeout = 0, flag = 1;
    CString a, b, c;
    info.Site().GetPlanningLink(a, b, c, timeout, flag);
    EXPECT_EQ(timeout, 15);
    EXPECT_EQ(flag, 0);
    CString text = L"kept";
    EXPECT_EQ(info.Volumes().GetBackupVolumeMessage(text), 1);
    EXPECT_EQ(text, L"Image loading from backup volume.~Please contact your PACS Administrator.");
    EXPECT_EQ(info.GetVolumeAccessRank(L"V1"), INT_MAX);
    // A volume lookup of an empty table never fails.
    EXPECT_EQ(info.GetVolumeRootPath(L"V1", CString()), L"");
    EXPECT_EQ(info.GetVolumeLogin(L"V1", a, b, CString()), 0);
}

TEST(InfoFromServer, GetterFormsAndInsideOutside)
{
    CXInfoFromServer info;
    CString text = L"before";
    // (ii) leaves the caller's text alone when the field is empty; (iii) empties it first.
    EXPECT_EQ(info.Site().GetSiteText1(text), 0);
    EXPECT_EQ(text, L"before");
    EXPECT_EQ(info.Site().GetSiteText3(text), 0);
    EXPECT_EQ(text, L"");
    info.Site().SetPushServerHost(L"push");
    EXPECT_EQ(info.Site().GetPushServerHost(text), 1);
    EXPECT_EQ(text, L"push");
    info.Site().SetPushServerHost(nullptr);
    EXPECT_EQ(info.Site().GetPushServerHost(text), 0);

    info.Site().SetReportText(1, L"one");
    info.Site().SetReportText(3, L"three");
    EXPECT_EQ(info.Site().GetReportText(1, text), L"one");
    text = L"x";
    EXPECT_EQ(info.Site().GetReportText(3, text), L"");

    info.Volumes().SetInsideClient(1);
    EXPECT_EQ(info.Volumes().IsOutsideClient(), 0);
    EXPECT_EQ(info.Volumes().IsInsideClient(), 1);
    info.Volumes().SetInsideClient(0);
    EXPECT_EQ(info.Volumes().IsOutsideClient(), 1);
    EXPECT_EQ(info.Volumes().IsExternalClient(), 1);
    info.Volumes().SetInsideClient(5); // anything but 0 is inside
    EXPECT_EQ(info.Volumes().IsInsideClient(), 1);
    info.Volumes().SetExternalClient(1);
    EXPECT_EQ(info.Volumes().IsInsideClient(), 0);

    // Without the transfer server's interface file on this computer nothing is kept.
    info.Site().SetWmxHost(L"wmx-host");
    EXPECT_EQ(info.Site().GetWmxHost(text), L"");
    // The plug-ins' tele-consultation destination is the transfer server's; its author the user.
    IXInfoFromServer& site = info;
    EXPECT_EQ(site.GetQzeHost(), L"");
    info.User().SetUserName(L"Dr Author");
    EXPECT_EQ(site.GetSiteUserText(), L"Dr Author");
    EXPECT_EQ(site.GetWADOPath(text), 0);
    EXPECT_EQ(text, L"");
    info.Site().SetArchive(L"http://archive.example", L"/wado", CString());
    EXPECT_EQ(site.GetWADOPath(text), 1);
    EXPECT_EQ(text, L"/wado");
    EXPECT_EQ(site.GetWebServerURL(text), 1);
    EXPECT_EQ(text, L"http://archive.example");
    EXPECT_EQ(site.GetStorePath(), L"");
}

TEST(InfoFromServer, VolumesFromTheAnswerAndTheirPaths)
{
    CXInfoFromServer info;
    EXPECT_EQ(info.Volumes().LoadVolumes(IXMLDOMNodePtr()), 0);
    const IXMLDOMDocumentPtr answer = Parse(kVolumes);
    // Two records: V2 added last, so the result is 1; the second v1 updated the first.
    EXPECT_EQ(info.Volumes().LoadVolumes(SelectSingleNode(answer, L"//vol")), 1);
    CString share, user, password, path;
    EXPECT_EQ(info.Volumes().GetVolumeShare(share, L"V1", CString()), L"vol1"); // the first share stays
    EXPECT_EQ(info.Volumes().GetVolumeAccount(L"V1", user, password, CString()), 1);
    EXPECT_EQ(user, L"u2");
    EXPECT_EQ(password, L"p2");
    // A second answer that only updates reports 0.
    EXPECT_EQ(info.Volumes().LoadVolumes(SelectSingleNode(Parse(L"<a><vol><v code='V2'/></vol></a>"), L"//vol")), 0);
    EXPECT_EQ(info.Volumes().LoadVolumes(SelectSingleNode(Parse(L"<a><vol/></a>"), L"//vol")), 1);

    struct Case {
        int outside;
        int direct;
        const wchar_t* base;
        const wchar_t* access;
        const wchar_t* path;
    };
    const Case cases[] = {
        {0, 0, L"", L"http://web/v1b", L"http://web/v1b/"},
        {0, 1, L"", L"\\\\srv\\v1b", L"\\\\srv\\v1b\\"},
        {1, 1, L"base", L"base/vol1", L"base/vol1/"},
        {1, 0, L"base/", L"base/vol1", L"base/vol1/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.outside << c.direct);
        info.Volumes().SetOutsideClient(c.outside);
        info.Volumes().SetDirectShareAccess(c.direct);
        info.Volumes().SetOutsideBaseAddress(c.base);
        ASSERT_EQ(info.Volumes().GetVolumeAccess(L"v1", path, user, password, CString()), 1);
        EXPECT_EQ(path, c.access);
        EXPECT_EQ(info.Volumes().GetVolumePath(path, L"V1", CString()), c.path);
    }
    EXPECT_EQ(info.Volumes().GetVolumePath(path, L"nope", CString()), L"");
    path = L"unchanged";
    EXPECT_EQ(info.Volumes().GetVolumeAccess(L"nope", path, user, password, CString()), 0);
    EXPECT_EQ(path, L"unchanged");
}

TEST(InfoFromServer, VolumesOfAnotherSite)
{
    CXInfoFromServer info;
    const IXMLDOMDocumentPtr answer = Parse(LR"(<a><vol><cs_code>B</cs_code><cs_name>Branch</cs_name>
        <cs_website>https://branch</cs_website><v code="V9"><share>s9</share></v></vol></a>)");
    EXPECT_EQ(info.Volumes().LoadVolumes(SelectSingleNode(answer, L"//vol")), 1);
    CString path, name, share;
    EXPECT_EQ(info.Volumes().GetVolumeShare(share, L"V9", CString()), L"s9"); // an empty site code matches any
    EXPECT_EQ(info.Volumes().GetVolumeShare(share, L"V9", L"b"), L"s9");
    EXPECT_EQ(info.Volumes().GetVolumeShare(share, L"V9", L"C"), L"");
    EXPECT_EQ(info.Volumes().GetVolumePath(path, L"V9", L"B"), L"https://branch/s9/");
    EXPECT_EQ(info.Volumes().GetSiteName(name, L"b"), L"Branch");
    EXPECT_EQ(info.Volumes().GetSiteName(name, L"C"), L"");
}

TEST(InfoFromServer, AccountListAndPriorities)
{
    CXInfoFromServer info;
    EXPECT_EQ(info.Volumes().AddVolumeAccount(L"k", nullptr, L"2", L"3", L"4", L"5"), 1);
    EXPECT_EQ(info.Volumes().AddVolumeAccount(L"K", L"x", L"y", L"z", L"w", L"v"), 1); // keys may repeat
    EXPECT_EQ(info.Volumes().AddVolumeAccount(nullptr, L"1", L"2", L"3", L"4", L"5"), 0);
    EXPECT_EQ(info.Volumes().AddVolumeAccount(L"j", L"1", L"2", nullptr, L"4", L"5"), 0);
    CString text = L"old";
    EXPECT_EQ(info.Volumes().GetVolumeAccountText1(L"K", text), 1);
    EXPECT_EQ(text, L"");  // the first record of the key, with its null first value
    EXPECT_EQ(info.Volumes().GetVolumeAccountText5(L"k", text), 1);
    EXPECT_EQ(text, L"5");
    EXPECT_EQ(info.Volumes().GetVolumeAccountText2(L"j", text), 0);

    info.Volumes().LoadPriorityTable(L"N:X:Y||M:Z|N:W|:Q|E:");
    info.Volumes().SetPrioritySelector(L"N");
    EXPECT_EQ(info.Volumes().GetPriorityRank(L"X"), 0);
    EXPECT_EQ(info.Volumes().GetPriorityRank(L"Y"), 1);
    EXPECT_EQ(info.Volumes().GetPriorityRank(L"W"), INT_MAX); // the second entry for N is skipped
    info.Volumes().SetPrioritySelector(L"M");
    EXPECT_EQ(info.GetVolumeAccessRank(L"Z"), 0);
    info.Volumes().SetPrioritySelector(L"E"); // a selector without codes keeps no table
    EXPECT_EQ(info.Volumes().GetPriorityRank(L"Z"), INT_MAX);
    info.Volumes().LoadPriorityTable(L"M:A:B:A");
    info.Volumes().SetPrioritySelector(L"M");
    EXPECT_EQ(info.Volumes().GetPriorityRank(L"A"), 2);       // a repeated code takes its later rank
    EXPECT_EQ(info.Volumes().GetPriorityRank(L"Z"), INT_MAX); // the whole table was replaced
}
