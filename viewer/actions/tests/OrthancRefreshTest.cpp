// The exam refresh against an archive: a study-list module that answers the refresh request
// from the REST answers of an Orthanc server started here, after storescu added an instance to
// a loaded study's series. The new instance reaches the add document under that study's and
// series' null entries.
#include "viewer/actions/tests/ActionTestHost.h"

#include "api/host/ObjectIds.h"
#include "api/host/IXCommonModule.h"
#include "api/host/ModuleMessageRecord.h"
#include "api/study/VDataStudyInfo.h"
#include "api/xmlhelpers/XmlHelpers.h"
#include "xml/XMLDOMNodeList.h"
#include "base/StringList.h"
#include "testkit/OrthancServer.h"
#include "viewer/actions/VSysHotKeyActionProcessor.h"
#include "viewer/layout/VLayoutManager.h"
#include "viewer/loading/VDataManager.h"
#include "viewer/loading/VDataManipulator.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace orthancrefreshtest {

namespace fs = std::filesystem;
using viewertesthost::Parse;
using viewertesthost::XPath;

// Prefix of the UIDs in this test: the study is .1, the series .2 and the images .3.1 and .3.2.
const std::string kRoot = "1.2.826.0.1.3680043.9.7002.87";

using Orthanc = orthancserver::OrthancServer;

// Each wide character is cut to one byte, which is right for ASCII only. UIDs, being digits and
// dots, meet that.
std::string Narrow(const CString& text)
{
    const std::wstring wide = text.str();
    return std::string(wide.begin(), wide.end());
}

// Answers the refresh from Orthanc for the Study Instance UIDs of the studies the request names.
class ArchiveStudyList : public IXCommonModule {
public:
    explicit ArchiveStudyList(std::string address) : m_address(std::move(address)) {}
    // Returns -1 for another message or a missing record, 0 when the script fails and 1 once the
    // answer is filled in. The record is not touched before the id has been checked.
    int Send(UINT id, IXCommonModule*, void* data) override
    {
        auto* record = static_cast<ModuleMessageRecord*>(data);
        if (id != 1509 || record == nullptr)
            return -1;
        std::string uids;
        IXMLDOMNodeListPtr keys = SelectNodes(record->first, L"//study_key");
        // The keys are handed to the script as Study Instance UIDs. That holds because the test
        // loads its study with the UID as its key.
        for (long i = 0; keys && i < keys->Getlength(); ++i)
            uids += " " + testkit::Quote(Narrow(GetNodeText(keys->Getitem(i))));
        std::string xml;
        if (testkit::RunTool("/usr/bin/python3 " + testkit::Quote(fs::path(PELIDOR_TEST_DATA) / "orthanc_refresh_answer.py") +
                                 " " + m_address + uids,
                             &xml) != 0)
            return 0;
        // Kept so that the test can compare the very same answer again after the action has
        // returned.
        answer = CString(xml.c_str());
        // The caller reads its answer from the record's second node, so the root of the parsed
        // answer is copied into it.
        CopyNodeInto(record->second, Parse(answer)->GetdocumentElement(), TRUE);
        ++answered;
        return 1;
    }
    int Request(UINT, IXCommonModule*, void*, void* out) override
    {
        // A caller that passes an out pointer must mean an int, which gets 0.
        if (out != nullptr)
            *static_cast<int*>(out) = 0;
        return 1;
    }
    int Init(PFN_GLOBAL_OBJECT) override { return 1; }
    CString answer;
    int answered = 0;

private:
    std::string m_address;
};

// One CT image of the series, written by dump2dcm.
void WriteImage(const fs::path& path, int number)
{
    // The number sets both the SOP Instance UID and the instance number. Study and series UIDs are
    // the same for each image, so the second image joins the series of the first.
    const std::string sop = kRoot + ".3." + std::to_string(number);
    // The stream is a temporary and closes at the end of this statement, so dump2dcm finds the
    // whole text. Rows, columns and 16 bits per value fix the pixel line at 4 times 4, or 16
    // values; change them together.
    std::ofstream(path.string() + ".dump")
        << "(0002,0002) UI =CTImageStorage\n(0002,0003) UI [" << sop << "]\n(0002,0010) UI =LittleEndianExplicit\n"
        << "(0008,0016) UI =CTImageStorage\n(0008,0018) UI [" << sop << "]\n(0008,0060) CS [CT]\n"
        << "(0010,0010) PN [REFRESH^PATIENT]\n(0010,0020) LO [R87]\n(0020,000d) UI [" << kRoot << ".1]\n"
        << "(0020,000e) UI [" << kRoot << ".2]\n(0020,0013) IS [" << number << "]\n(0028,0002) US 1\n"
        << "(0028,0004) CS [MONOCHROME2]\n(0028,0010) US 4\n(0028,0011) US 4\n(0028,0100) US 16\n"
        << "(0028,0101) US 12\n(0028,0102) US 11\n(0028,0103) US 0\n(7fe0,0010) OW 0\\0\\0\\0\\0\\0\\0\\0\\0\\0\\0\\0\\0\\0\\0\\0\n";
    // ASSERT_EQ returns from the function it stands in, which is why this helper returns void. A
    // failure here is recorded but does not itself stop the calling test.
    ASSERT_EQ(testkit::RunTool("dump2dcm -q " + testkit::Quote(path.string() + ".dump") + " " + testkit::Quote(path)), 0);
}

TEST(OrthancRefresh, AnInstanceStoredMeanwhileReachesTheAddDocumentOfItsKnownSeries)
{
    // A machine without the DCMTK tools or, further down, without a running Orthanc skips the test
    // instead of failing it.
    if (testkit::RunTool("command -v storescu > /dev/null && command -v dump2dcm > /dev/null") != 0)
        GTEST_SKIP() << "DCMTK missing";
    const fs::path folder = viewertesthost::Scratch("orthanc_refresh");
    fs::remove_all(folder);
    fs::create_directories(folder);
    Orthanc archive(folder);
    if (!archive.Ready())
        GTEST_SKIP() << "no Orthanc";
    WriteImage(folder / "first.dcm", 1);
    WriteImage(folder / "second.dcm", 2);
    const std::string store = archive.StoreCommand();
    // Only the first image goes to the archive now; the second is already written but waits until
    // the viewer holds its study.
    ASSERT_EQ(testkit::RunTool(store + testkit::Quote(folder / "first.dcm")), 0);

    // The viewer holds the study as it was: the series with its first instance.
    viewertesthost::ScopedHost host;
    ArchiveStudyList studyList(archive.Address());
    CVLayoutManager layout;
    CVDataManipulator manipulator;
    host.Global(corbant::kGlobalStudyListModule, static_cast<IXCommonModule*>(&studyList));
    // The data manager is the one shared by the whole process, unlike the layout and manipulator
    // above, so its study must be released at the end.
    host.Viewer(corbant::kViewerDataManager, &CVDataManager::Instance());
    host.Viewer(corbant::kViewerLayoutManager, static_cast<IVLayoutManager*>(&layout));
    host.Viewer(corbant::kViewerDataManipulator, &manipulator);
    const CString uid((kRoot + ".1").c_str());
    // Key and UID are the same text here, since ArchiveStudyList passes the keys on as UIDs.
    auto* study = new CVDataStudyInfo(
        Parse(L"<study><study_key>" + uid + L"</study_key><study_instance_uid>" + uid +
              L"</study_instance_uid><modality>CT</modality></study>")
            ->GetdocumentElement(),
        0);
    const CString series((kRoot + ".2").c_str());
    // Image .3.1 is entered as known, so the comparison has something to leave out.
    study->CreateSeries(Parse(L"<series><series_instance_uid>" + series + L"</series_instance_uid><instance>"
                              L"<sop_instance_uid>" + CString((kRoot + ".3.1").c_str()) +
                              L"</sop_instance_uid><file_location>a.dcm</file_location></instance></series>")
                            ->GetdocumentElement(),
                        0, 0, 0, 0);
    CVDataManager::Instance().AddLoadedStudy(study);
    CVDataManager::Instance().SetCurrentStudyUID(uid);

    // From here the archive has .3.1 and .3.2 while the viewer knows .3.1, so the difference is
    // exactly one instance.
    ASSERT_EQ(testkit::RunTool(store + testkit::Quote(folder / "second.dcm")), 0);
    CVSysHotKeyActionProcessor processor;
    EXPECT_EQ(processor.ActionRefreshExamInfo(), 2);
    // Stops the test when no answer came, because the text parsed below would then be empty.
    ASSERT_EQ(studyList.answered, 1);

    // What the refresh handed the layout: the known study and series as null entries, the
    // stored instance under them, the known one left out.
    IXMLDOMNodePtr add = CreateXMLDocument(L"add", TRUE);
    std::vector<CString> refreshed;
    CStringList changed;
    // The comparison is run directly on the kept answer to get an add document the test can read.
    // It yields .3.2 only while the loaded study does not yet hold that instance.
    processor.CompareRefreshAnswer(Parse(studyList.answer)->GetdocumentElement(), 0, add, refreshed, changed);
    IXMLDOMDocumentPtr document = GetOwnerDocument(add);
    EXPECT_EQ(XPath(document, "count(/add/study_null/series_null/instance)"), "1");
    EXPECT_EQ(XPath(document, "string(/add/study_null/series_null/instance/sop_instance_uid)"), kRoot + ".3.2");
    // The instance carries its series' UID as an attribute of its own, so it can be placed without
    // reading its parent entry.
    EXPECT_EQ(XPath(document, "string(/add/study_null/series_null/instance/@series_instance_uid)"), kRoot + ".2");
    // A plain study entry would mean that the loaded study had been taken for a new one.
    EXPECT_EQ(XPath(document, "count(/add/study)"), "0");
    // Empties the shared data manager, so that later tests in this process do not find this study.
    CVDataManager::Instance().ReleaseAll();
}

} // namespace orthancrefreshtest
