// The view's hand-overs to outside programs, each program a stub that logs its working folder
// and argument vector: the copies and downloads checked with cmp and dcmdump against the
// originals (an Orthanc archive and a plain web server started here), the interface files with
// xmllint, and bad names, missing programs, keys and failing downloads.
#include "view2d/tests/StudyFixture.h"
#include "view2d/tests/TestHost.h"

#include "Ambrel/DcmApp.h"
#include "api/host/ObjectIds.h"
#include "api/render2d/VFunctionUnit.h"
#include "api/framework/VParamIDGen.h"
#include "api/framework/tests/DcmTestSession.h"
#include "Ambrel/DcmObject.h"
#include "api/host/IVLoader.h"
#include "api/host/IXCaptureManager.h"
#include "Ostrel/LData.h"
#include "Ostrel/xDcmMaker.h"
#include "api/instance/LHeaderData.h"
#include "api/instance/LImage.h"
#include "api/instance/VDataInstanceInfo.h"
#include "api/host/tests/InfoFromServerFake.h"
#include "api/host/tests/SystemInfoFake.h"
#include "api/render2d/VWnd.h"
#include "api/render3d/VDataUnit.h"
#include "api/video/tests/NginxServer.h"
#include "testkit/PythonServer.h"
#include "testkit/TestKit.h"
#include "ui/MessageBoxAnswers.h"
#include "ui/UiThread.h"
#include "view2d/MLSupport/V2DMLSupport.h"
#include "view2d/V2DHandoverKit.h"
#include "view2d/V2DParam.h"
#include "view2d/V2DParamSet.h"
#include "view2d/V2DSyncManager.h"
#include "view2d/V2DView.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace handovertest {

namespace fs = std::filesystem;

// Drives the 2D view's hand-overs against shell-script stubs and judges them by three traces: the
// log a stub leaves, the files on disk and the texts of message boxes. Handover builds the DICOM
// files once per suite and gives a test its own numbered folder, fakes and view; MakeStudy then
// turns series XML into a study, a data unit and a parameter set that the view reaches through the
// fake host's relations. A program's path must be registered with Stub before the view is asked to
// start it, and LogOf waits for the result. ArchiveHandover adds a running Orthanc server for
// downloads by WADO.
constexpr const char* kStudyUID = "1.2.826.0.1.3680043.10.7";

// The two CT images differ only by a factor in their pixels: the pixel with index 5 is 5 in ct1
// and 10 in ct2, and index 4095 gives 4095 and 8190 % 4096 = 4094. A hand-over that mixes the two
// up therefore shows in a comparison. The study UID here has to stay equal to kStudyUID, and the
// patient values equal to those PatientStudy sets.
constexpr const char* kFixtures = R"PY(
import sys, numpy, pydicom
from pydicom.dataset import Dataset, FileMetaDataset
from pydicom.uid import ExplicitVRLittleEndian
out = sys.argv[1]
def base(sop_class, uid, modality, series):
    meta = FileMetaDataset()
    meta.MediaStorageSOPClassUID = sop_class
    meta.MediaStorageSOPInstanceUID = uid
    meta.TransferSyntaxUID = ExplicitVRLittleEndian
    ds = Dataset()
    ds.file_meta = meta
    ds.SOPClassUID, ds.SOPInstanceUID = sop_class, uid
    ds.StudyInstanceUID = "1.2.826.0.1.3680043.10.7"
    ds.SeriesInstanceUID = series
    ds.Modality = modality
    ds.PatientName, ds.PatientID, ds.PatientBirthDate, ds.PatientSex = "Probe^Pat", "PH1", "19700203", "F"
    ds.StudyDate, ds.AccessionNumber, ds.StudyDescription = "20240506", "ACC9", "Hand"
    return ds
for n in (1, 2):
    ds = base("1.2.840.10008.5.1.4.1.1.2", "1.2.826.0.1.3680043.10.7.1.%d" % n, "CT", "1.2.826.0.1.3680043.10.7.1")
    ds.Rows = ds.Columns = 64
    ds.SamplesPerPixel, ds.PhotometricInterpretation = 1, "MONOCHROME2"
    ds.BitsAllocated, ds.BitsStored, ds.HighBit, ds.PixelRepresentation = 16, 12, 11, 0
    ds.PixelData = ((numpy.arange(64 * 64, dtype=numpy.uint16) * n) % 4096).tobytes()
    ds.save_as(out + "/ct%d.dcm" % n, write_like_original=False)
sr = base("1.2.840.10008.5.1.4.1.1.88.11", "1.2.826.0.1.3680043.10.7.2.1", "SR", "1.2.826.0.1.3680043.10.7.2")
sr.ValueType, sr.ContentSequence = "CONTAINER", []
sr.save_as(out + "/sr.dcm", write_like_original=False)
ecg = base("1.2.840.10008.5.1.4.1.1.9.1.1", "1.2.826.0.1.3680043.10.7.3.1", "ECG", "1.2.826.0.1.3680043.10.7.3")
ecg.save_as(out + "/ecg.dcm", write_like_original=False)
)PY";

// A program that writes its working folder and its arguments, one a line, to "<program>.log"
// once it has read them all.
void WriteStub(const fs::path& program)
{
    // An ofstream makes no folders; without them it would fail quietly and leave no program to
    // start.
    fs::create_directories(program.parent_path());
    // The log is written under another name and renamed when complete, so a test that sees the
    // file can read it whole. Quoting "$@" keeps an argument with blanks or semicolons on one
    // line, which is how the tests notice a split. The working folder comes first, so the
    // arguments begin at the second line. The log lands beside the script because $0 is the path
    // it was started by.
    std::ofstream(program) << "#!/bin/sh\n{ pwd; for a in \"$@\"; do printf '%s\\n' \"$a\"; done; } > \"$0.tmp\"\n"
                              "mv \"$0.tmp\" \"$0.log\"\n";
    fs::permissions(program, fs::perms::owner_all);
}

// Waits up to 20 seconds, as the program may still be running when the view returns. On a timeout
// the list is empty, which is why the tests assert its size before indexing it. A log left by an
// earlier start would satisfy the wait at once, so a test removes it before it starts the same
// program again.
std::vector<std::string> LogOf(const fs::path& program)
{
    std::vector<std::string> lines;
    if (!testkit::WaitUntil([&] { return fs::exists(program.string() + ".log"); }, std::chrono::seconds(20)))
        return lines;
    std::ifstream in(program.string() + ".log");
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// Gives back what the tool printed, without the newlines and blanks at its end, so a result can be
// compared with a plain literal. The tool's exit status is dropped here; a test that needs it uses
// RunTool, or has the command print a word on success.
std::string Output(const std::string& command)
{
    std::string out;
    testkit::RunTool(command, &out);
    while (!out.empty() && (out.back() == '\n' || out.back() == ' '))
        out.pop_back();
    return out;
}

// The expression stands between single quotes in the shell command, so it must hold none itself.
// Error output is joined to the result: a file that is absent or not well formed gives an error
// text and so does not pass for an empty value.
std::string XPath(const fs::path& file, const std::string& xpath)
{
    return Output("xmllint --xpath '" + xpath + "' " + testkit::Quote(file) + " 2>&1");
}

// Drops the lines of group 0002, the file's meta header. A copy that was rewritten may differ
// there, in its transfer syntax for one, and still carry the same data set, so this comparison
// suits rewritten copies and cmp suits plain ones.
std::string DataSet(const fs::path& file)
{
    return Output("dcmdump -q " + testkit::Quote(file) + " | grep -v '^(0002,'");
}

CString Wide(const fs::path& path)
{
    return CString(path.wstring().c_str());
}

// Stands in for the server information. With url or wado left empty its getter returns 0, so a
// test that sets neither runs as a site without a web server; ArchiveHandover fills both in. The
// fixed author, host, title and port are what the Qze file is later checked against.
class Site : public InfoFromServerFake {
public:
    int GetWebServerURL(CString& text) override
    {
        text = url;
        return url.IsEmpty() ? 0 : 1;
    }
    int GetWADOPath(CString& text) override
    {
        text = wado;
        return wado.IsEmpty() ? 0 : 1;
    }
    CString GetSiteUserText() override { return L"Dr Author"; }
    CString GetQzeHost() override { return L"qze.example"; }
    CString GetQzeAETitle() override { return L"QZE_AE"; }
    CString GetQzePort() override { return L"11112"; }
    CString url;
    CString wado;
};

// Carries the same patient and study values as the generated DICOM files, so that exchange files
// built from the record can be compared with what dcmdump reads from ct1.dcm. The age is left
// unset: only SetBirth gives one.
class PatientStudy : public plimsortest::Study {
public:
    PatientStudy()
    {
        Record().SetStudyUID(kStudyUID);
        Record().SetStudyKey(L"12");
        Record().SetPatientName(L"Probe^Pat");
        Record().SetPatientID(L"PH1");
        Record().SetPatientBirthDate(L"19700203");
        Record().SetPatientSex(L"F");
        Record().SetStudyDate(L"20240506");
        Record().SetAccessionNo(L"ACC9");
        Record().SetStudyDescription(L"Hand");
        Record().SetModality(L"CT");
    }
    void SetSex(const CString& sex) { Record().SetPatientSex(sex); }
    // Date and age are set together because the hand-over for bone age accepts either one; a test
    // of its refusal has to empty both.
    void SetBirth(const CString& date, const CString& age)
    {
        Record().SetPatientBirthDate(date);
        Record().SetPatientAge(age);
    }
};

// The location takes two forms. With open type 3 it is the whole path of a local file; with open
// type 0 it is a name and a volume, as in ct1.dcm|V, where V is looked up in the site's volumes.
struct Instance {
    std::wstring uid;
    std::wstring location;
};

// The common ground of the tests. A test calls MakeStudy first, then Select where the hand-over
// works on chosen images, then Stub for the programs it expects to start, and only then the view.
class Handover : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // mkdtemp writes the final name over the X characters, so this has to be a writable array
        // and not a pointer to a literal.
        char name[] = "/tmp/handoverXXXXXX";
        ASSERT_NE(::mkdtemp(name), nullptr);
        root = name;
        fs::create_directories(root / "store");
        // The stream is a temporary that closes at the end of this statement, so the script is
        // complete on disk before Python is started on it in the next one.
        std::ofstream(root / "fixtures.py") << kFixtures;
        ASSERT_EQ(testkit::RunPython(testkit::Quote(root / "fixtures.py") + " " + testkit::Quote(root / "store")), 0);
    }
    static void TearDownTestSuite()
    {
        // With an error code remove_all reports a failure instead of throwing, so a leftover that
        // cannot be deleted does not break the end of the suite.
        std::error_code error;
        fs::remove_all(root, error);
    }
    void SetUp() override
    {
        ASSERT_TRUE(session.Started());
        CV2DMLSupport::LoadStringTable();
        // The counter is shared by the tests of the process, so each set-up works in a new folder
        // (run1, run2 and so on) and finds no log or copy of an earlier test.
        folder = root / ("run" + std::to_string(++runs));
        // The temporary folder's name holds a blank and a semicolon: no shell may split it.
        temp = folder / "tmp a;b";
        fs::create_directories(temp);
        info.texts[corbant::kSystemInfoTempFolder] = Wide(temp) + L"/";
        info.texts[10013] = Wide(folder) + L"/";
        // The fakes go into two tables, the fake host's and the session's lookups, so that code
        // asking either one gets the same object. They are converted to the interface type before
        // they are stored, because callers cast what they look up straight to that interface.
        host.objects[corbant::kGlobalSystemInfo] = static_cast<IXSystemInfo*>(&info);
        host.objects[corbant::kGlobalInfoFromServer] = static_cast<IXInfoFromServer*>(&site);
        host.objects[corbant::kGlobalDcmApp] = GetGlobalObjectAPI(corbant::kGlobalDcmApp);
        session.Lookups().SetGlobal(corbant::kGlobalSystemInfo, static_cast<IXSystemInfo*>(&info));
        session.Lookups().SetGlobal(corbant::kGlobalInfoFromServer, static_cast<IXInfoFromServer*>(&site));
        // The hook notes the text of a message box and answers OK, so a test never stops at a box
        // waiting for a click. The lambda captures nothing, and the fixture reaches it through the
        // user pointer.
        SetMessageBoxHook(
            [](LPCWSTR text, LPCWSTR, UINT, void* user) {
                static_cast<Handover*>(user)->boxes.push_back(plimsortest::Narrow(text));
                return IDOK;
            },
            this);
    }
    void TearDown() override
    {
        // The hook holds a pointer to this fixture, so it has to go before the fixture does.
        SetMessageBoxHook(nullptr, nullptr);
        set.RemoveAllComponent();
        // The host is declared before the set and the unit and therefore outlives them; clearing
        // the pointers keeps it from holding addresses of destroyed members.
        host.relations.parameter = nullptr;
        host.relations.data = nullptr;
        CV2DMLSupport::UnloadStringTable();
        ::unsetenv("PELIDOR_MACHINE_REGISTRY");
        ::unsetenv("PELIDOR_REGISTRY");
    }
    // Builds one series as XML, its instances numbered from 1: the second gets key K2 and image
    // number 2. The keys matter later, when the composer's files are named K1.dcm and K2.dcm. The
    // values go in unescaped, so they must hold no characters that XML reserves. The image record
    // describes a frame of 4 by 3, which differs on purpose-built files of 64 by 64 and so tells
    // which source a result came from.
    static std::wstring SeriesXml(const wchar_t* uid, const wchar_t* modality, const std::vector<Instance>& instances,
                                  const wchar_t* sopClass = L"1.2.840.10008.5.1.4.1.1.2")
    {
        std::wstring xml = std::wstring(L"<series><series_instance_uid>") + uid + L"</series_instance_uid><modality>" +
                           modality + L"</modality>";
        for (size_t n = 1; n <= instances.size(); ++n) {
            const std::wstring number = std::to_wstring(n);
            xml += L"<instance><sop_instance_uid>" + instances[n - 1].uid + L"</sop_instance_uid><sop_class_uid>" +
                   sopClass + L"</sop_class_uid><instance_key>K" + number + L"</instance_key><file_location>" +
                   instances[n - 1].location + L"</file_location><image_no>" + number +
                   L"</image_no><image_info>1|4|3|1|16|12|2|0|1|1\\1</image_info><frame_info>1</frame_info></instance>";
        }
        return xml + L"</series>";
    }
    // The study's CT series (and its report and ECG when documents is set) with one image
    // parameter per CT image, opened as the open type says.
    void MakeStudy(int openType, const std::vector<Instance>& images, bool documents = false,
                   const std::wstring& documentUidTail = L"")
    {
        study.SetOpenType(openType);
        // The CT series comes first, so GetSeriesInfo(0) is the CT one whether or not the
        // documents are added.
        std::vector<std::wstring> series = {SeriesXml(L"1.2.826.0.1.3680043.10.7.1", L"CT", images)};
        if (documents) {
            // The tail is appended to the UID alone while the location still names a good file.
            // When a test spoils the UID, a refusal can then only come from the UID.
            series.push_back(
                SeriesXml(L"1.2.826.0.1.3680043.10.7.2", L"SR",
                          {{L"1.2.826.0.1.3680043.10.7.2.1" + documentUidTail, (root / "store" / "sr.dcm").wstring()}},
                          L"1.2.840.10008.5.1.4.1.1.88.11"));
            series.push_back(
                SeriesXml(L"1.2.826.0.1.3680043.10.7.3", L"ECG",
                          {{L"1.2.826.0.1.3680043.10.7.3.1" + documentUidTail, (root / "store" / "ecg.dcm").wstring()}},
                          L"1.2.840.10008.5.1.4.1.1.9.1.1"));
        }
        for (const std::wstring& xml : series) {
            IXMLDOMDocumentPtr document = CreateEmptyXMLDocument(FALSE);
            ASSERT_TRUE(document->loadXML(CString(xml.c_str())));
            study.CreateSeries(document->GetdocumentElement(), openType, 0, 0, 0);
        }
        // The unit is built on a pointer to the study, so the series have to be in place first. It
        // is limited to the CT series UID, which is why its count equals the number of images even
        // when a report and an ECG were added.
        unit = std::make_unique<CVDataUnit>(&study, CString(L"1.2.826.0.1.3680043.10.7.1"), CString(), 1, 1, -1);
        ASSERT_EQ(unit->GetNumOfInstance(), static_cast<int>(images.size()));
        for (size_t i = 0; i < images.size(); ++i) {
            // The parameter with index i belongs to the unit's instance i. Selecting index 1
            // therefore means the second image given to MakeStudy, ct2 in these tests.
            auto* image = new CV2DParam(static_cast<int>(i));
            int valid = 1;
            image->SetParam(CVParamIDGen::GenID(L"2D", 0, 10400, 0), &valid, nullptr);
            set.AppendImage(image);
        }
        // The view itself is given neither the set nor the unit; it finds them through these
        // relations. TearDown clears both.
        host.relations.SetParamSet(1, &set, 0);
        host.relations.data = unit.get();
    }
    // Writes 0 or 1 for every image, not just for the chosen ones, so an earlier choice does not
    // linger: after {0, 1}, Select({0, 2}) turns image 1 off again.
    void Select(std::initializer_list<int> chosen)
    {
        for (int i = 0; i < set.GetImageCount(); ++i) {
            int on = std::find(chosen.begin(), chosen.end(), i) != chosen.end() ? 1 : 0;
            set.SetParam(CVParamIDGen::GenID(CString(), 0, 10401, i), &on, nullptr);
        }
    }
    // Makes the stub and registers its path as the system information text for the key. Calling it
    // is what makes a program count as installed, so a test for an absent program leaves it out.
    // The stubs of one test share the programs folder.
    fs::path Stub(const std::string& name, UINT key)
    {
        const fs::path program = folder / "programs" / name;
        WriteStub(program);
        info.texts[key] = Wide(program);
        return program;
    }
    // The folders made in the temporary folder, by name.
    std::vector<fs::path> TempEntries() const
    {
        std::vector<fs::path> entries;
        // Takes the direct entries only, plain files as well as folders; the planning test picks
        // its XML files out of this list.
        for (const auto& entry : fs::directory_iterator(temp))
            entries.push_back(entry.path());
        // A directory iterator gives its entries in no set order.
        std::sort(entries.begin(), entries.end());
        return entries;
    }
    // These files are shared by the whole suite. A test that needs to change or delete one works
    // on a copy.
    static std::string Store(const char* name) { return (root / "store" / name).string(); }

    static inline fs::path root;
    static inline int runs = 0;
    // Members are destroyed in reverse order, so the session, declared first, goes last. The unit
    // goes before the study it points to, and the study before the fakes and the session its parts
    // may still ask on their way out.
    DcmTestSession session{L"HANDOVER_TEST"};
    plimsortest::Host host;
    SystemInfoFake info;
    Site site;
    PatientStudy study;
    std::unique_ptr<CVDataUnit> unit;
    CV2DParamSet set{0};
    CV2DView view{0};
    fs::path folder;
    fs::path temp;
    // Texts of the boxes in the order they were shown. They add up over a test unless it clears
    // them.
    std::vector<std::string> boxes;
};

// Opens the study's report and ECG in their stubs and follows the logged path back to the copy,
// checking its bytes, its place and the rights of its folder.
TEST_F(Handover, ReportAndEcgCopiesComeFromFoldersOfTheirOwn)
{
    MakeStudy(3, {{L"1.2.826.0.1.3680043.10.7.1.1", Wide(Store("ct1.dcm")).GetString()}}, true);
    ASSERT_EQ(study.GetNumOfSRSeries(), 1);
    ASSERT_EQ(study.GetNumOfECGSeries(), 1);
    const fs::path torvel = Stub("torvel", corbant::kSystemInfoTorvelProgram);
    const fs::path kestrin = Stub("kestrin", corbant::kSystemInfoKestrinProgram);
    EXPECT_EQ(view.OnMenuSRView(0), 2);
    EXPECT_EQ(view.OpenECGDocument(0), 2);
    struct Case {
        fs::path program;
        const char* original;
    };
    for (const Case& c : {Case{torvel, "sr.dcm"}, Case{kestrin, "ecg.dcm"}}) {
        const std::vector<std::string> log = LogOf(c.program);
        // One line for the folder and one for a single argument. The path runs through a folder
        // with a blank and a semicolon, so a path split on its way would give more lines.
        ASSERT_EQ(log.size(), 2U) << c.program;
        const fs::path copy = log[1];
        // Two levels up is the temporary folder, so the copy lies in a folder of its own in
        // between.
        EXPECT_EQ(copy.parent_path().parent_path(), temp);
        EXPECT_EQ(testkit::RunTool("cmp " + testkit::Quote(copy) + " " + testkit::Quote(Store(c.original))), 0);
        struct stat state {};
        ASSERT_EQ(::stat(copy.parent_path().c_str(), &state), 0);
        // The copy holds patient data, so its folder has to be open to the owner alone.
        EXPECT_EQ(state.st_mode & 0777, 0700U) << copy;
    }
    // The same report again comes from another new folder; indexes past the last open nothing.
    fs::remove(torvel.string() + ".log");
    EXPECT_EQ(view.OnMenuSRView(0), 2);
    ASSERT_EQ(LogOf(torvel).size(), 2U);
    // Two folders from the first round and one more for the repeated report; reusing the first
    // folder would leave the count at 2.
    EXPECT_EQ(TempEntries().size(), 3U);
    EXPECT_EQ(view.OnMenuSRView(1), 2);
    EXPECT_EQ(view.OpenECGDocument(1), 2);
    // The indexes past the end returned 2 as well, so only the unchanged count shows that nothing
    // was copied.
    EXPECT_EQ(TempEntries().size(), 3U);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(Handover, DocumentUidsThatAreNoUidsNameNoFile)
{
    MakeStudy(3, {{L"1.2.826.0.1.3680043.10.7.1.1", Wide(Store("ct1.dcm")).GetString()}}, true, L"/../../x");
    const fs::path torvel = Stub("torvel", corbant::kSystemInfoTorvelProgram);
    Stub("kestrin", corbant::kSystemInfoKestrinProgram);
    // The two entries refuse in different ways: the report returns -1 without a box, the ECG
    // returns 2 and shows one. Hence the single text expected in the list.
    EXPECT_EQ(view.OnMenuSRView(0), -1);
    EXPECT_EQ(view.OpenECGDocument(0), 2);
    EXPECT_EQ(boxes, std::vector<std::string>{"ECG DICOM file download failure."});
    EXPECT_TRUE(TempEntries().empty());
    // Joined straight to the temporary folder, the spoiled UID would climb out of it: temp, then
    // the UID's first part, then two steps up and x.dcm ends in the run's folder.
    EXPECT_FALSE(fs::exists(folder / "x.dcm"));
    EXPECT_FALSE(fs::exists(torvel.string() + ".log"));
}

TEST_F(Handover, EcgFileInfoListsEachEcgUnderTheTemplatesNode)
{
    // Only the program's folder matters here, since the template is looked for beside it; the
    // program file itself is not made.
    const fs::path corveth = folder / "corveth" / "Corveth";
    fs::create_directories(corveth.parent_path());
    // The title is there to show that the saved file is the template filled in, not a new
    // document: it has to come through unchanged.
    std::ofstream(corveth.parent_path() / "FileInfoTemplate.xml") << "<root><title>EKG</title><fileinfo/></root>";
    // The list is read in threes: waveform, picture, XML. Its first three fields are /m/a.mwf,
    // nothing and /m/a.xml, so the first entry has an empty picture path; the next three make the
    // second entry.
    const std::vector<CString> arguments =
        CV2DView::WriteECGFileInfo(L"/m/a.mwf,,/m/a.xml,/m/b.mwf,/m/b.jpg,/m/b.xml,", Wide(corveth), Wide(temp));
    ASSERT_EQ(arguments.size(), 2U);
    EXPECT_EQ(arguments[0], CString(L"-f"));
    const fs::path file = plimsortest::Narrow(arguments[1]);
    EXPECT_EQ(file, temp / "FileInfo.xml");
    EXPECT_EQ(XPath(file, "count(//fileinfo/filepath)"), "2");
    EXPECT_EQ(XPath(file, "string(//filepath[1]/mferpath)"), "/m/a.mwf");
    EXPECT_EQ(XPath(file, "string(//filepath[1]/jpegpath)"), "");
    EXPECT_EQ(XPath(file, "string(//filepath[2]/jpegpath)"), "/m/b.jpg");
    EXPECT_EQ(XPath(file, "string(//filepath[2]/xmlpath)"), "/m/b.xml");
    EXPECT_EQ(XPath(file, "string(/root/title)"), "EKG");
    // Without the template nothing is saved and the user is told; the arguments still come.
    EXPECT_EQ(
        CV2DView::WriteECGFileInfo(L"/m/a.mwf,,/m/a.xml,", Wide(folder / "none" / "Corveth"), Wide(folder)).size(), 2U);
    EXPECT_EQ(boxes, std::vector<std::string>{"Failed to Save ECG XML information."});
}

// A pane's unit with its synchronisation value (5530).
class SyncedUnit : public CVFunctionUnit {
public:
    SyncedUnit(CVDisplay* display, int flag) : CVFunctionUnit(display), synced(flag) {}
    // Answers the one id itself and passes other ids, and a null value pointer, to the base class,
    // so the pointer is written through only when there is one.
    int GetValue(std::uint64_t id, void* value, void* extra) override
    {
        if (id != 5530 || value == nullptr)
            return CVFunctionUnit::GetValue(id, value, extra);
        *static_cast<int*>(value) = synced;
        return 2;
    }
    int synced;
};

TEST_F(Handover, SynchronisedViewsAreCollectedOnceEach)
{
    MakeStudy(3, {{L"1.2.826.0.1.3680043.10.7.1.1", Wide(Store("ct1.dcm")).GetString()}});
    hostfakes::Display display;
    CV2DSyncManager& sync = CV2DSyncManager::Instance();
    // Registered: another synchronised view (10), this view (1) synchronised, one that is not.
    SyncedUnit other(&display, 1), own(&display, 1), apart(&display, 0);
    CV2DParamSet otherSet(0), apartSet(0);
    otherSet.SetParentFU(&other);
    set.SetParentFU(&own);
    apartSet.SetParentFU(&apart);
    sync.AddParamSet(10, &otherSet);
    sync.AddParamSet(1, &set);
    sync.AddParamSet(11, &apartSet);
    std::vector<int> keys;
    EXPECT_EQ(view.CollectSyncViews(keys), 1);
    // This view's own key first, then the synchronised ones: each once, at its last place.
    EXPECT_EQ(keys, (std::vector<int>{10, 1}));
    // The manager is a single instance that outlives the test, while two of these sets and the
    // three units are local. They are taken out, and the parent pointers cleared, before those
    // locals go; the fixture's own set lives on and would otherwise point to a dead unit.
    for (CV2DParamSet* registered : {&otherSet, &set, &apartSet}) {
        sync.RemoveParamSet(registered);
        registered->SetParentFU(nullptr);
    }
    // Without relations the view cannot reach the other views, and the result is 0 instead of 1.
    host.withRelations = false;
    keys.clear();
    EXPECT_EQ(view.CollectSyncViews(keys), 0);
    host.withRelations = true;
}

TEST_F(Handover, OnlyPlainNamesNameFiles)
{
    struct Case {
        const wchar_t* name;
        bool safe;
    };
    // Dots are accepted inside a name but not at its start, which covers both the parent folder
    // and hidden files. Separators of either kind, blanks, quotes and the empty name are refused,
    // while letters, digits, underscore and hyphen pass.
    for (const Case& c : {Case{L"K1", true}, Case{L"1.2.3", true}, Case{L"a_b-c", true}, Case{L"../x", false},
                          Case{L"..", false}, Case{L".hidden", false}, Case{L"a/b", false}, Case{L"a b", false},
                          Case{L"a'b", false}, Case{L"a\\b", false}, Case{L"", false}})
        EXPECT_EQ(v2dhandover::IsFileSafeName(c.name), c.safe) << plimsortest::Narrow(c.name);
    // The UID rule is narrower: digits and dots only. 1.2/../3 already fails on its slash, while
    // 1..2 passes the character check and is refused by the separate search for two dots in a row.
    for (const Case& c : {Case{L"1.2.840.10008", true}, Case{L"1.2/../3", false}, Case{L"1..2", false},
                          Case{L"1.2 3", false}, Case{L"1.2\"3", false}})
        EXPECT_EQ(CV2DViewServices::IsRequestableUID(c.name), c.safe) << plimsortest::Narrow(c.name);
}

TEST_F(Handover, DatesTakeTheirPartsFromTheDateItself)
{
    struct Case {
        const wchar_t* date;
        const wchar_t* eight;
        const wchar_t* vceph;
    };
    // The eight-digit form needs all eight digits: 2024.5.6 has six, so it gives an empty text,
    // and the dotted form then hands the date on as it stands. 1999/12/31 has them and gives
    // 19991231 and 1999.12.31.
    for (const Case& c :
         {Case{L"20240506", L"20240506", L"2024.05.06"}, Case{L"2024-05-06", L"20240506", L"2024.05.06"},
          Case{L"2024.5.6", L"", L"2024.5.6"}, Case{L"", L"", L""}, Case{L"1999/12/31", L"19991231", L"1999.12.31"}}) {
        EXPECT_EQ(CV2DViewServices::EightDigitDate(c.date), CString(c.eight)) << plimsortest::Narrow(c.date);
        EXPECT_EQ(CV2DViewServices::VCephDate(c.date), CString(c.vceph)) << plimsortest::Narrow(c.date);
    }
}

// Fetches the images of an archive study over HTTP from a volume and checks the script and the
// files written for each program; then the same route feeds the composer.
TEST_F(Handover, QMassAndQFlowLoadFromTheVolumesWithTheirScripts)
{
    nginxserver::NginxServer server(folder / "nginx");
    if (!server.Ready())
        GTEST_SKIP() << "nginx is not installed";
    fs::create_directories(server.Root());
    fs::copy_file(Store("ct1.dcm"), server.Root() / "ct1.dcm");
    fs::copy_file(Store("ct2.dcm"), server.Root() / "ct2.dcm");
    // The volume V points at the nginx server, so the location ct1.dcm|V is fetched from the
    // server's root. A study with these locations needs open type 0.
    site.volumes[L"V"] = {CString(), Wide(server.HttpBase("/")).GetString(), CString(), CString()};
    MakeStudy(0, {{L"1.2.826.0.1.3680043.10.7.1.1", L"ct1.dcm|V"}, {L"1.2.826.0.1.3680043.10.7.1.2", L"ct2.dcm|V"}});
    const fs::path qmass = folder / "qmass data";
    const fs::path qflow = folder / "qflow data";
    fs::create_directories(qmass);
    fs::create_directories(qflow);
    info.texts[10045] = Wide(qmass);
    info.texts[10047] = Wide(qflow);
    EXPECT_EQ(view.StartQMassIntegration(1, 1), 0);
    // Command 196: QFlow on the view's series.
    EXPECT_EQ(view.CmdExcute(196), 2);
    EXPECT_TRUE(boxes.empty());
    struct Case {
        fs::path folder;
        std::string script;
    };
    // The first call files its images under the study UID, the QFlow command under the series UID,
    // and the script's study_path has to name that same folder.
    const fs::path studyFolder = qmass / kStudyUID;
    const fs::path seriesFolder = qflow / "1.2.826.0.1.3680043.10.7.1";
    for (const Case& c : {Case{studyFolder, "[ACTION_LOAD_STUDY]\nstudy_path=" + studyFolder.string() +
                                                "\nstudy_number=ALL\nautocombine=off"},
                          Case{seriesFolder, "[ACTION_LOAD_STUDY]\nstudy_path=" + seriesFolder.string() +
                                                 "\nstudy_number=1\n[ACTION_LOAD_CONTOURS]\npath=c:\\\n"
                                                 "[ACTION_SAVE_REPORT]\ncontent=63\npath=c:\\\nfilename=DEFAULT"}}) {
        // The scripts are compared byte for byte, so line ends count, as does the absence of one
        // after the last line.
        EXPECT_EQ(testkit::ReadFileBytes(c.folder / "load.txt"), c.script) << c.folder;
        EXPECT_EQ(DataSet(c.folder / "1.2.826.0.1.3680043.10.7.1.2.dcm"), DataSet(Store("ct2.dcm"))) << c.folder;
        // The transfer syntax stands in the meta header, which DataSet leaves out, so it is
        // checked on its own: the file handed over has to be uncompressed with explicit VR.
        EXPECT_NE(Output("dcmdump -q " + testkit::Quote(c.folder / "1.2.826.0.1.3680043.10.7.1.1.dcm"))
                      .find("LittleEndianExplicit"),
                  std::string::npos);
    }
    // A failed download is told once; the script still names the study's folder.
    fs::remove(server.Root() / "ct1.dcm");
    // With the folder gone, the load.txt found below can only come from the new run.
    fs::remove_all(studyFolder);
    EXPECT_EQ(view.StartQMassIntegration(1, 1), 0);
    EXPECT_EQ(boxes, std::vector<std::string>{" download failed "});
    EXPECT_TRUE(fs::exists(studyFolder / "load.txt"));
    // Without the data folder nothing is written anywhere.
    info.texts.erase(10047);
    EXPECT_EQ(view.StartQMassIntegration(0, 1), 0);
    // With an empty base, a path meant to lie below the data folder would begin at the root of the
    // file system.
    EXPECT_FALSE(fs::exists("/load.txt"));

    // The composer: two or three selected images, its text one argument, files by instance key.
    const fs::path mosaren = Stub("mosaren", 10055);
    // Put back after the failed download above, because the composer needs both images.
    fs::copy_file(Store("ct1.dcm"), server.Root() / "ct1.dcm");
    Select({0});
    // One selected image is too few: the call returns 0, and the log read below belongs to the
    // start with two.
    EXPECT_EQ(view.StartMosaren(), 0);
    Select({0, 1});
    EXPECT_EQ(view.CmdExcute(203), 2);
    const std::vector<std::string> log = LogOf(mosaren);
    // The composer's text holds bars and a star besides the blank and semicolon of the folder. A
    // shell would take these as pipes, a pattern and a command end; a single logged argument shows
    // that none read it.
    ASSERT_EQ(log.size(), 2U);
    EXPECT_EQ(log[0], mosaren.parent_path().string());
    const std::string files = (temp / "K1.dcm").string() + "|" + (temp / "K2.dcm").string() + "|*|";
    // Guards the subtraction below: on a shorter text it would wrap round to a huge position and
    // substr would throw.
    ASSERT_GT(log[1].size(), files.size());
    EXPECT_EQ(log[1].substr(log[1].size() - files.size()), files);
    EXPECT_EQ(log[1].substr(0, 1), "|");
    EXPECT_EQ(DataSet(temp / "K1.dcm"), DataSet(Store("ct1.dcm")));
}

// A study opened from local files has no archive location to download from: QMass and the
// composer get copies of the images' own files, and a file that is gone is told as a failed
// download.
TEST_F(Handover, LocalStudiesHandCopiesOfTheirFilesToQMassAndTheComposer)
{
    // A copy of its own, since this test deletes it later, with a blank and a semicolon in the
    // name to try the copying of awkward paths.
    const fs::path copy = folder / "ct2 copy; local.dcm";
    fs::copy_file(Store("ct2.dcm"), copy);
    MakeStudy(3, {{L"1.2.826.0.1.3680043.10.7.1.1", Wide(Store("ct1.dcm")).GetString()},
                  {L"1.2.826.0.1.3680043.10.7.1.2", Wide(copy).GetString()}});
    const fs::path qmass = folder / "qmass data";
    fs::create_directories(qmass);
    info.texts[10045] = Wide(qmass);
    // This command files the images under the series UID, unlike the direct call with (1, 1) in
    // the test before, which uses the study UID.
    EXPECT_EQ(view.CmdExcute(194), 2);
    // The message after the check is evaluated only when the check fails, so front() is not called
    // on an empty list.
    EXPECT_TRUE(boxes.empty()) << boxes.front();
    const fs::path series = qmass / "1.2.826.0.1.3680043.10.7.1";
    EXPECT_TRUE(fs::exists(series / "load.txt"));
    EXPECT_EQ(DataSet(series / "1.2.826.0.1.3680043.10.7.1.1.dcm"), DataSet(Store("ct1.dcm")));
    EXPECT_EQ(DataSet(series / "1.2.826.0.1.3680043.10.7.1.2.dcm"), DataSet(Store("ct2.dcm")));

    const fs::path mosaren = Stub("mosaren", 10055);
    // The file disappears after the study was opened, so the study still lists the image when its
    // file can no longer be read.
    fs::remove(copy);
    Select({0, 1});
    EXPECT_EQ(view.CmdExcute(203), 2);
    EXPECT_EQ(boxes, std::vector<std::string>{" download failed "});
    const std::vector<std::string> log = LogOf(mosaren);
    ASSERT_EQ(log.size(), 2U);
    // The lost image is left out and the composer still starts with the other: the text ends with
    // K1.dcm and the closing star, with no K2.dcm in between.
    const std::string files = (temp / "K1.dcm").string() + "|*|";
    ASSERT_GT(log[1].size(), files.size());
    EXPECT_EQ(log[1].substr(log[1].size() - files.size()), files);
    EXPECT_EQ(DataSet(temp / "K1.dcm"), DataSet(Store("ct1.dcm")));
}

TEST_F(Handover, DrCephIsToldNotInstalledAndItsPictureRemoved)
{
    MakeStudy(3, {{L"1.2.826.0.1.3680043.10.7.1.1", Wide(Store("ct1.dcm")).GetString()}});
    Select({0});
    CString name;
    EXPECT_EQ(view.PrepareDrCephImage(name), 2);
    EXPECT_EQ(name, CString(L"1.2.826.0.1.3680043.10.7.1.1"));
    EXPECT_TRUE(fs::exists(temp / "Drceph" / "1.2.826.0.1.3680043.10.7.1.1.jpg"));
    // 64 by 64 is the size in the DICOM file. The study's list says 4 by 3, so the picture was
    // made from the file.
    EXPECT_EQ(
        Output("identify -format '%w %h' " + testkit::Quote(temp / "Drceph" / "1.2.826.0.1.3680043.10.7.1.1.jpg")),
        "64 64");
    // Removed here so that the empty folder at the end shows the command cleaning up its own
    // picture, not the one made above.
    fs::remove(temp / "Drceph" / "1.2.826.0.1.3680043.10.7.1.1.jpg");
    EXPECT_EQ(view.CmdExcute(407), 2);
    EXPECT_EQ(boxes, std::vector<std::string>{" DrCeph is not installed "});
    // The folder itself stays; only its content goes. is_empty would throw if the folder were
    // gone.
    EXPECT_TRUE(fs::is_empty(temp / "Drceph"));
}

TEST_F(Handover, TallKidsExchangeFileMakesNothingUp)
{
    MakeStudy(3, {{L"1.2.826.0.1.3680043.10.7.1.1", Wide(Store("ct1.dcm")).GetString()}});
    // The date is given with dashes to show that the document carries it as eight digits,
    // 19700203.
    study.SetBirth(L"1970-02-03", L"054Y");
    const fs::path file = folder / "lumeq.xml";
    ASSERT_TRUE(SaveOwnerDocument(CV2DViewServices::BuildTallKidDocument(study, *study.GetSeriesInfo(0)), Wide(file)));
    struct Value {
        const char* xpath;
        const char* expected;
    };
    for (const Value& v :
         {Value{"/BoneAge/Study/PatientName", "Probe^Pat"}, Value{"/BoneAge/Study/PatientSex", "F"},
          Value{"/BoneAge/Study/PatientAge", "054Y"}, Value{"/BoneAge/Study/BirthDate", "19700203"},
          Value{"/BoneAge/Study/StudyDttm", "20240506"}, Value{"/BoneAge/Study/Bodypart", "HAND"},
          Value{"/BoneAge/Study/Series/SeriesDttm", "20240506"}, Value{"/BoneAge/Study/Series/SeriesModality", "CT"},
          Value{"/BoneAge/Study/Series/Image/Filename", "study.jpg"}})
        EXPECT_EQ(XPath(file, std::string("string(") + v.xpath + ")"), v.expected) << v.xpath;
    // Missing patient data stay empty: no sample name, number, sex, age or birth date.
    PatientStudy empty;
    empty.SetBirth(CString(), CString());
    empty.SetSex(CString());
    empty.SetPatientID(CString());
    // The series comes from the first study, as the second one has none. Only the patient values
    // differ, so an empty field shows that nothing is filled in from elsewhere.
    ASSERT_TRUE(SaveOwnerDocument(CV2DViewServices::BuildTallKidDocument(empty, *study.GetSeriesInfo(0)), Wide(file)));
    for (const char* xpath : {"PatientId", "PatientSex", "PatientAge", "BirthDate"})
        EXPECT_EQ(XPath(file, std::string("string(/BoneAge/Study/") + xpath + ")"), "") << xpath;
    EXPECT_EQ(XPath(file, "string(/BoneAge/Study/StudyDttm)"), "20240506");
}

// The study's capture set: each capture kept as the shown image's own file, which the JPEG
// is then made from.
class ShownCaptures : public IXCaptureManager {
public:
    class Set : public IXCaptureSet {
    public:
        CString GetName() override { return CString(kStudyUID); }
        int AddImage(CString, CDcmObject*, const _CAPTURE_IMAGE_HEADER&, const unsigned char*) override { return 0; }
        // Keeps the label, the size and a copy of the pixels for the test to look at, then lists
        // the prepared file as if the capture had been saved there. Without a header, a frame
        // record or pixels it returns 0 and records nothing.
        int AddCapturedImage(CString label, CDcmObject* header, void*, _FRAME_INFO* record, unsigned char* pixels, int,
                             int, int, int, int, int) override
        {
            if (header == nullptr || record == nullptr || pixels == nullptr)
                return 0;
            labels.push_back(plimsortest::Narrow(label));
            size = std::to_string(record->nColumns) + " " + std::to_string(record->nRows);
            // Bytes of one frame with one sample per pixel: 3 rows of 4 columns at 16 bits are 3 *
            // 4 * 2 = 24.
            const size_t bytes = static_cast<size_t>(record->nRows) * record->nColumns * (record->nBitsAllocated / 8);
            captured.assign(pixels, pixels + bytes);
            files.push_back(file);
            return 1;
        }
        // An index out of range gives an empty path, so a caller that asks after the removal gets
        // no stale one.
        CString GetImageFilePath(int index) override
        {
            return index >= 0 && index < GetImageCount() ? files[static_cast<size_t>(index)] : CString();
        }
        int GetImageCount() override { return static_cast<int>(files.size()); }
        int RemoveImage(int index) override
        {
            if (index < 0 || index >= GetImageCount())
                return 0;
            files.erase(files.begin() + index);
            ++removed;
            return 1;
        }
        // The path reported for a capture. The test sets it to ct1.dcm, so a picture made from the
        // capture has that file's size and not the frame's.
        CString file;
        std::vector<CString> files;
        std::vector<std::string> labels;
        std::string size;
        std::vector<unsigned char> captured;
        int removed = 0;
    };
    bool IsAcceptableFunction(const CString&) override { return true; }
    // Only the study's own UID finds the set; with another name the caller gets null.
    IXCaptureSet* GetSet(CString name) override { return name == CString(kStudyUID) ? &set : nullptr; }
    Set set;
};

// Through the dispatcher: the machine's TallKid folder gets the image on screen as study.jpg
// beside lumeq.xml, and Tallkid.exe starts there with "lumeq" and "new"; without sex, or
// without birth date and age, the user is told and nothing is written or started.
TEST_F(Handover, TallKidGetsTheShownImageAndItsExchangeFileInItsFolder)
{
    MakeStudy(3, {{L"1.2.826.0.1.3680043.10.7.1.1", Wide(Store("ct1.dcm")).GetString()}});
    auto* app = static_cast<CDcmApp*>(GetGlobalObjectAPI(corbant::kGlobalDcmApp));
    auto header = std::make_unique<CDcmObject>();
    ASSERT_EQ(header->Open(Wide(Store("ct1.dcm"))), DCM_SUCCESS);
    ASSERT_EQ(header->ReadFile(*app), DCM_SUCCESS);
    CVDataInstanceInfo* instance = unit->GetInstanceInfo(0);
    ASSERT_NE(instance, nullptr);
    // The image as the loader leaves it on screen: its header and its frame's final pixels.
    std::vector<unsigned char> shown(64 * 64 * 2);
    // Sixteen-bit values with the low byte first, in the same ramp as ct1: pixel 300 is 0x012C and
    // is stored as 0x2C, 0x01.
    for (size_t i = 0; i < shown.size() / 2; ++i) {
        shown[2 * i] = static_cast<unsigned char>(i % 4096 & 0xFF);
        shown[2 * i + 1] = static_cast<unsigned char>(i % 4096 >> 8);
    }
    CLImage* store = instance->GetImageData();
    // The header passes to the image here, and the local pointer is empty afterwards.
    store->SetHeaderData(std::make_unique<CLHeaderData>(L"CVLOADER", std::move(header)));
    ASSERT_GT(store->GetFrameDataCount(), 0);
    CLData* frame = store->LockFrameData(0);
    ASSERT_NE(frame, nullptr);
    frame->m_bMemoryManaged = 0; // the test owns the pixels
    // The frame now points into the vector above, so the vector has to live as long as the frame
    // may be read.
    frame->m_pPixels = shown.data();
    frame->m_nPixelLength = static_cast<DWORD>(shown.size());
    frame->m_nState = 6;
    store->UnlockFrameData(0);
    instance->ReleaseImageData();
    // Takes the borrowed pixels out of the frame when the test ends, also when an assertion leaves
    // it early. It is declared after the vector and so runs before the vector is freed; the frame
    // itself lives on in the study.
    struct Detach {
        CVDataInstanceInfo* instance;
        ~Detach()
        {
            CLData* frame = instance->GetImageData()->LockFrameData(0);
            if (frame != nullptr)
                frame->m_pPixels = nullptr;
            instance->GetImageData()->UnlockFrameData(0);
            instance->ReleaseImageData();
        }
    } detach{instance};
    ShownCaptures captures;
    captures.set.file = Wide(Store("ct1.dcm"));
    session.Lookups().SetGlobal(corbant::kGlobalCaptureManager, static_cast<IXCaptureManager*>(&captures));
    session.Lookups().SetViewer(corbant::kViewerRelationManager, static_cast<IVRelationManager*>(&host.relations));
    // Declared after the capture manager, so the lookups are emptied before the object they point
    // to is destroyed.
    struct Unset {
        DcmTestSession& session;
        ~Unset()
        {
            session.Lookups().SetGlobal(corbant::kGlobalCaptureManager, nullptr);
            session.Lookups().SetViewer(corbant::kViewerRelationManager, nullptr);
        }
    } unset{session};

    const fs::path machine = folder / "machine";
    const fs::path tallKid = folder / "tall kid; bone age";
    fs::create_directories(machine / "TALLKid");
    // Machine settings are read from ini files below the folder named by PELIDOR_MACHINE_REGISTRY.
    // The value is quoted because the folder's name holds blanks and a semicolon.
    std::ofstream(machine / "TALLKid" / "[].ini") << "[]\nDir=\"" << tallKid.string() << "\"\n";
    ::setenv("PELIDOR_MACHINE_REGISTRY", machine.c_str(), 1);
    // The name ends in .exe but the file is a shell script; the system starts it by its first
    // line, whatever it is called.
    WriteStub(tallKid / "Tallkid.exe");

    // A refusal means exactly one box and none of the three traces: no exchange file, no picture,
    // no start. The boxes are cleared first, so the count belongs to this call alone.
    const auto refused = [&](const char* what) {
        SCOPED_TRACE(what);
        boxes.clear();
        EXPECT_EQ(view.CmdExcute(198), 2);
        EXPECT_EQ(boxes.size(), 1U);
        EXPECT_FALSE(fs::exists(tallKid / "lumeq.xml"));
        EXPECT_FALSE(fs::exists(tallKid / "study.jpg"));
        EXPECT_FALSE(fs::exists(tallKid / "Tallkid.exe.log"));
    };
    study.SetSex(CString());
    refused("no sex");
    study.SetSex(L"F");
    study.SetBirth(CString(), CString());
    refused("neither birth date nor age");
    // The checks on the patient data come before the picture: neither refusal got as far as a
    // capture.
    EXPECT_TRUE(captures.set.labels.empty());

    // The birth date alone is enough; the age stays empty.
    study.SetBirth(L"19700203", CString());
    boxes.clear();
    EXPECT_EQ(view.CmdExcute(198), 2);
    const std::vector<std::string> log = LogOf(tallKid / "Tallkid.exe");
    EXPECT_EQ(log, (std::vector<std::string>{tallKid.string(), "lumeq", "new"}));
    EXPECT_TRUE(boxes.empty());
    // The capture carried the picture to the file and left the study's set.
    EXPECT_EQ(captures.set.labels, std::vector<std::string>{"2D"});
    // The frame as its instance record describes it (4 x 3 in this study's list), pixel for pixel.
    EXPECT_EQ(captures.set.size, "4 3");
    EXPECT_EQ(captures.set.captured, std::vector<unsigned char>(shown.begin(), shown.begin() + 4 * 3 * 2));
    EXPECT_EQ(captures.set.GetImageCount(), 0);
    // 64 by 64 shows that the picture was made from the capture's file and not from the 4 by 3
    // pixels handed to the capture.
    EXPECT_EQ(Output("identify -format '%m %w %h' " + testkit::Quote(tallKid / "study.jpg")), "JPEG 64 64");
    const fs::path lumeq = tallKid / "lumeq.xml";
    EXPECT_EQ(testkit::RunTool("xmllint --noout " + testkit::Quote(lumeq)), 0);
    // Cuts the value out of the square brackets dcmdump prints round it, up to the last closing
    // one, so a bracket inside the value survives. A line without brackets comes back whole and
    // then shows in the failure message.
    const auto dumped = [&](const char* tag) {
        const std::string line = Output("dcmdump -q +P " + std::string(tag) + " " + testkit::Quote(Store("ct1.dcm")));
        const size_t open = line.find('['), close = line.rfind(']');
        return open == std::string::npos || close == std::string::npos ? line : line.substr(open + 1, close - open - 1);
    };
    struct Value {
        const char* xpath;
        std::string expected;
    };
    for (const Value& v : {Value{"/BoneAge/Study/PatientName", dumped("0010,0010")},
                           Value{"/BoneAge/Study/PatientId", dumped("0010,0020")},
                           Value{"/BoneAge/Study/PatientSex", dumped("0010,0040")},
                           Value{"/BoneAge/Study/BirthDate", dumped("0010,0030")},
                           Value{"/BoneAge/Study/StudyDttm", dumped("0008,0020")},
                           Value{"/BoneAge/Study/AccessionNumber", dumped("0008,0050")},
                           Value{"/BoneAge/Study/Series/SeriesModality", dumped("0008,0060")},
                           Value{"/BoneAge/Study/Series/Image/Filename", "study.jpg"}})
        EXPECT_EQ(XPath(lumeq, std::string("string(") + v.xpath + ")"), v.expected) << v.xpath;
}

// The loader's answer to a header request: the ECG file with its archive of MFER files.
class HeaderLoader : public IVLoader {
public:
    // Delivers the header only for a header request, and only while there is one. Setting header
    // to null lets the test play an ECG without MFER files. The object stays the test's own.
    int Request(int code, void*, CString&, CString&, void** result, int, int, int) override
    {
        if (code != corbant::kLoaderRequestHeader || header == nullptr)
            return 0;
        *result = header;
        return corbant::kLoaderHeaderDelivered;
    }
    int ReleaseRequest(int, void**, CString*, int) override { return 0; }
    CDcmObject* header = nullptr;
};

// Packs a waveform and an XML file as a zip into a private element of the ECG. There is no picture
// among them, so the picture path is expected to be empty later. The zip's directory is written
// when the with block ends, so the bytes may be taken only after it.
constexpr const char* kMferArchive = R"PY(
import io, sys, zipfile, pydicom
out = io.BytesIO()
with zipfile.ZipFile(out, "w") as z:
    z.writestr("ECG.MWF", "waveform")
    z.writestr("ECG.XML", "<ecg/>")
ds = pydicom.dcmread(sys.argv[1])
block = ds.private_block(0x0051, "Tessarin_ECG_NK", create=True)
block.add_new(0x01, "OB", out.getvalue())
ds.save_as(sys.argv[2], write_like_original=False)
)PY";

// Runs three cases in a row on one view: no Corveth, Corveth with MFER files, and Corveth present
// but nothing for it in the view.
TEST_F(Handover, MferEcgsGoToCorvethOrTheEcgToKestrin)
{
    MakeStudy(3, {{L"1.2.826.0.1.3680043.10.7.1.1", Wide(Store("ct1.dcm")).GetString()}}, true);
    std::ofstream(folder / "archive.py") << kMferArchive;
    ASSERT_EQ(testkit::RunPython(testkit::Quote(folder / "archive.py") + " " + testkit::Quote(Store("ecg.dcm")) + " " +
                                 testkit::Quote(folder / "mfer.dcm")),
              0);
    auto* app = static_cast<CDcmApp*>(GetGlobalObjectAPI(corbant::kGlobalDcmApp));
    CDcmObject header;
    ASSERT_EQ(header.Open(Wide(folder / "mfer.dcm")), DCM_SUCCESS);
    ASSERT_EQ(header.ReadFile(*app), DCM_SUCCESS);
    HeaderLoader loader;
    loader.header = &header;
    session.Lookups().SetViewer(corbant::kViewerLoader, static_cast<IVLoader*>(&loader));
    // The study's frames ask the loader when they go, after this test's loader has gone.
    struct Unset {
        DcmTestSession& session;
        ~Unset() { session.Lookups().SetViewer(corbant::kViewerLoader, nullptr); }
    } unset{session};
    // Real windows, because the hand-over looks for the view's pane. The pending messages are
    // handled before the first call so that the windows are fully set up.
    CWnd parent;
    parent.CreateEx(0, AfxRegisterWndClass(0), L"host", WS_POPUP | WS_VISIBLE, 0, 0, 200, 200, nullptr, nullptr);
    CVWnd window;
    window.Create(nullptr, L"view", WS_VISIBLE, CRect(0, 0, 200, 200), &parent, 77);
    host.relations.paneWindow = &window;
    host.relations.view = &view;
    AfxPumpPendingMessages();

    // Without Corveth the study's first ECG opens in Kestrin.
    const fs::path kestrin = Stub("kestrin", corbant::kSystemInfoKestrinProgram);
    // The result is -1 although a program was started, so the stub's log, not the return value,
    // tells what was opened.
    EXPECT_EQ(view.OpenMferECG(0, 0), -1);
    const std::vector<std::string> opened = LogOf(kestrin);
    ASSERT_EQ(opened.size(), 2U);
    // The copy equals the study's stored ECG, not mfer.dcm, which the loader's header was read
    // from.
    EXPECT_EQ(testkit::RunTool("cmp " + testkit::Quote(opened[1]) + " " + testkit::Quote(Store("ecg.dcm"))), 0);

    // With Corveth the view's ECG goes as MFER files listed under the template's node.
    const fs::path corveth = Stub("corveth", 10042);
    // The template has to lie beside the program, in the folder Stub has just made.
    std::ofstream(corveth.parent_path() / "FileInfoTemplate.xml") << "<fileinfo/>";
    EXPECT_EQ(view.OpenMferECG(0, 0), -1);
    const std::vector<std::string> log = LogOf(corveth);
    ASSERT_EQ(log.size(), 3U);
    EXPECT_EQ(log[1], "-f");
    const fs::path info = log[2];
    EXPECT_EQ(info.filename(), "FileInfo.xml");
    // Here the working folder is the hand-over's own folder, where FileInfo.xml lies, and not the
    // program's folder as for the composer.
    EXPECT_EQ(fs::path(log[0]), info.parent_path());
    EXPECT_EQ(info.parent_path().parent_path(), temp);
    EXPECT_EQ(XPath(info, "count(/fileinfo/filepath)"), "1");
    // The text found in the XML is used as a path, so this proves both that the entry is right and
    // that the archive was unpacked there.
    EXPECT_EQ(testkit::ReadFileBytes(XPath(info, "string(/fileinfo/filepath/mferpath)")), "waveform");
    EXPECT_EQ(testkit::ReadFileBytes(XPath(info, "string(/fileinfo/filepath/xmlpath)")), "<ecg/>");
    EXPECT_EQ(XPath(info, "string(/fileinfo/filepath/jpegpath)"), "");

    // No ECG of Corveth's records in the view: Corveth is not started, and the study's own ECG
    // opens in Kestrin, as its ECG entry opens it.
    loader.header = nullptr;
    // Both old logs go: the first so that its absence means something, the second so that LogOf
    // waits for the new start.
    fs::remove(corveth.string() + ".log");
    fs::remove(kestrin.string() + ".log");
    EXPECT_EQ(view.OpenMferECG(0, 0), 2);
    EXPECT_FALSE(fs::exists(corveth.string() + ".log"));
    const std::vector<std::string> reopened = LogOf(kestrin);
    ASSERT_EQ(reopened.size(), 2U);
    EXPECT_EQ(testkit::RunTool("cmp " + testkit::Quote(reopened[1]) + " " + testkit::Quote(Store("ecg.dcm"))), 0);
    // The earlier hand-over's files went with it.
    EXPECT_FALSE(fs::exists(info.parent_path()));
    // TearDown clears only the parameter set and the data, so the pointers to this test's window
    // and view are cleared here, before the window is destroyed.
    host.relations.paneWindow = nullptr;
    host.relations.view = nullptr;
    window.DestroyWindow();
    parent.DestroyWindow();
}

// The archive's hand-overs against a real one: Orthanc with its WADO service on loopback.
class ArchiveHandover : public Handover {
protected:
    static constexpr const char* kPlugin = "/usr/share/orthanc/plugins/libOrthancDicomWeb.so";
    void SetUp() override
    {
        // The base comes first, as the server's files go into the folder it makes.
        Handover::SetUp();
        // A skip in SetUp leaves out the test body but still runs TearDown, which then finds pid
        // at 0.
        if (!fs::exists("/usr/sbin/Orthanc") || !fs::exists(kPlugin))
            GTEST_SKIP() << "Orthanc with its WADO plug-in is not installed";
        StartOrthanc();
        // Only the first two images are sent to the server. The third, ending in .9, is unknown
        // there, so choosing index 2 makes a download fail. The volume V is not defined, so the
        // files can only come by WADO.
        MakeStudy(0, {{L"1.2.826.0.1.3680043.10.7.1.1", L"x|V"},
                      {L"1.2.826.0.1.3680043.10.7.1.2", L"x|V"},
                      {L"1.2.826.0.1.3680043.10.7.1.9", L"x|V"}});
        // The port is known only once StartOrthanc has run. The path has to match the WadoRoot in
        // the server's settings.
        site.url.Format(L"http://127.0.0.1:%d/", http);
        site.wado = L"/wado";
    }
    void TearDown() override
    {
        // The check matters: kill with 0 would signal this process's own group, and pid is 0 when
        // no server was started or its number could not be read.
        if (pid > 0)
            ::kill(pid, SIGTERM);
        Handover::TearDown();
    }
    // Binding to port 0 lets the system pick a free one. The socket closes when Python ends, so
    // the port is free again for the server but not reserved.
    static int FreePort()
    {
        return std::atoi(Output("/usr/bin/python3 -c 'import socket; s=socket.socket(); s.bind((\"127.0.0.1\", 0)); "
                                "print(s.getsockname()[1])'")
                             .c_str());
    }
    void StartOrthanc()
    {
        const fs::path home = folder / "orthanc";
        fs::create_directories(home / "db");
        http = FreePort();
        const int dicom = FreePort();
        std::ofstream(home / "orthanc.json")
            << "{\"Name\": \"HandoverTest\", \"StorageDirectory\": \"" << (home / "db").string()
            << "\", \"IndexDirectory\": \"" << (home / "db").string() << "\", \"HttpPort\": " << http
            << ", \"DicomPort\": " << dicom
            << ", \"RemoteAccessAllowed\": false, \"AuthenticationEnabled\": false, \"DicomAet\": \"HANDOVER\", "
               "\"Plugins\": [\""
            << kPlugin << "\"], \"DicomWeb\": {\"Enable\": true, \"EnableWado\": true, \"WadoRoot\": \"/wado\"}}\n";
        // The server runs in the background with its output sent to a file; otherwise it would
        // hold the pipe open and Output would wait for it to end. What remains to be read is the
        // process number printed by echo.
        pid = std::atoi(Output("setsid /usr/sbin/Orthanc " + testkit::Quote(home / "orthanc.json") + " > " +
                               testkit::Quote(home / "log") + " 2>&1 & echo $!")
                            .c_str());
        ASSERT_TRUE(testkit::WaitUntil([&] {
            return testkit::RunTool("curl -sf -o /dev/null http://127.0.0.1:" + std::to_string(http) + "/system") == 0;
        }));
        const std::string send = "storescu -aec HANDOVER 127.0.0.1 " + std::to_string(dicom) + " ";
        // Repeated until it succeeds, because the DICOM port may open later than the HTTP one.
        // Without both images stored, the download tests would fail for the wrong reason.
        ASSERT_TRUE(testkit::WaitUntil([&] {
            return testkit::RunTool(send + testkit::Quote(Store("ct1.dcm")) + " " + testkit::Quote(Store("ct2.dcm"))) ==
                   0;
        }));
    }
    int pid = 0;
    int http = 0;
};

TEST_F(ArchiveHandover, QzeGetsItsFileAndTheDownloadsInAFolderOfItsOwn)
{
    const fs::path qze = Stub("qze", 10051);
    Select({0, 1});
    ASSERT_EQ(view.SendToQze(), 2);
    const std::vector<std::string> log = LogOf(qze);
    ASSERT_EQ(log.size(), 2U);
    const fs::path file = log[1];
    EXPECT_EQ(file.filename(), "qze.xml");
    EXPECT_EQ(file.parent_path().parent_path(), temp);
    // Output drops the exit status, so the command prints a word only when xmllint succeeds.
    EXPECT_EQ(Output("xmllint --noout " + testkit::Quote(file) + " && echo valid"), "valid");
    struct Value {
        const char* xpath;
        std::string expected;
    };
    const std::string dump = Output("dcmdump -q +P PatientName +P PatientID +P StudyDate +P AccessionNumber " +
                                    testkit::Quote(Store("ct1.dcm")) + " | sed 's/.*\\[\\(.*\\)\\].*/\\1/'");
    // Ties the literals below to the DICOM file itself: if the generated file changed, this would
    // fail first and say why.
    EXPECT_EQ(dump, "Probe^Pat\nPH1\n20240506\nACC9");
    for (const Value& v :
         {Value{"/Qze/Study/PName", "Probe^Pat"}, Value{"/Qze/Study/PID", "PH1"},
          Value{"/Qze/Study/StudyDate", "20240506"}, Value{"/Qze/Study/AccNo", "ACC9"},
          Value{"/Qze/Option/DeleteTFObject", "Y"}, Value{"/Qze/Destination/AETitle", "QZE_AE"},
          Value{"/Qze/Destination/Port", "11112"}, Value{"/Qze/TeachingFile/Author", "Dr Author"},
          Value{"/Qze/DICOM/InstanceCount", "2"}, Value{"/Qze/Option/CacheFolder", file.parent_path().string() + "/"}})
        EXPECT_EQ(XPath(file, std::string("string(") + v.xpath + ")"), v.expected) << v.xpath;
    // XPath counts from 1, and the order of the entries has to follow the order of the selected
    // images.
    for (int n = 1; n <= 2; ++n) {
        const fs::path image = XPath(file, "string(/Qze/DICOM/InstanceLocation[" + std::to_string(n) + "])");
        EXPECT_EQ(image.parent_path(), file.parent_path());
        EXPECT_EQ(DataSet(image), DataSet(Store(n == 1 ? "ct1.dcm" : "ct2.dcm"))) << image;
    }
    // A failing second download ends the send with its box: no file for Qze, nothing started.
    fs::remove(qze.string() + ".log");
    // Image 0 is in the archive and image 2 is not, so the send fails after one good download.
    Select({0, 2});
    EXPECT_EQ(view.SendToQze(), 0);
    EXPECT_EQ(boxes, std::vector<std::string>{" download fail "});
    EXPECT_FALSE(fs::exists(qze.string() + ".log"));
    // The dispatcher's command and the function unit's value reach the same send.
    Select({1});
    EXPECT_EQ(view.CmdExcute(202), 2);
    ASSERT_EQ(LogOf(qze).size(), 2U);
    fs::remove(qze.string() + ".log");
    EXPECT_EQ(view.Commands().SendToTeachingFile(), 2);
    EXPECT_EQ(LogOf(qze).size(), 2U);
    // A program that does not start is told.
    info.texts[10051] = Wide(folder / "no-such-program");
    EXPECT_EQ(view.SendToQze(), 0);
    // The box of the failed download is still in the list, so the newest entry is the one to
    // compare.
    EXPECT_EQ(boxes.back(), "The tele-consultation program could not be started.");
}

TEST_F(ArchiveHandover, PlanningAndCephalometryProgramsGetEachPathAsOneArgument)
{
    // mediCAD's machine keys, OrthoView's home and VCeph's key of the user, all in folders with
    // blanks.
    const fs::path machine = folder / "machine";
    const fs::path medicad = folder / "medi cad";
    // A registry key becomes a path: the last part of the key is the ini file, the part before it
    // a folder.
    fs::create_directories(machine / "Hectec GmbH");
    std::ofstream(machine / "Hectec GmbH" / "mediCAD.ini")
        << "[]\nImportDCM=\"" << (medicad / "in").string() << "\"\nExportDCM=\"" << (medicad / "out").string()
        << "\"\n";
    std::ofstream(machine / "Hectec GmbH" / "mediCAD II.ini")
        << "[]\nPath=\"" << (medicad / "program").string() << "\"\n";
    ::setenv("PELIDOR_MACHINE_REGISTRY", machine.c_str(), 1);
    WriteStub(medicad / "program" / "medi.exe");
    const fs::path ortho = folder / "ortho view";
    // The test makes this folder; the study's own folder below it has to come from the hand-over.
    fs::create_directories(ortho / "XRays");
    info.texts[10050] = Wide(ortho);
    const fs::path user = folder / "user";
    const fs::path vceph = folder / "v ceph";
    fs::create_directories(user / "Osstem");
    std::ofstream(user / "Osstem" / "Vceph.ini") << "[]\nProgram Path=\"" << vceph.string() << "\"\n";
    ::setenv("PELIDOR_REGISTRY", user.c_str(), 1);
    WriteStub(vceph / "VCeph.exe");

    // Commands 189, 184 and 402 of the dispatcher reach the hand-overs.
    Select({0, 1});
    // These commands return 2 through the dispatcher, while the direct call between them returns
    // 0. That direct call is the second OrthoView hand-over, hence the two XML files counted
    // further down.
    EXPECT_EQ(view.CmdExcute(189), 2);
    EXPECT_EQ(view.CmdExcute(184), 2);
    EXPECT_EQ(view.StartOrthoViewIntegration(), 0);
    EXPECT_EQ(view.CmdExcute(402), 2);
    EXPECT_TRUE(boxes.empty()) << boxes.front();

    // Both selected images are delivered, but the program is pointed at the last one, so the path
    // ends in .2.
    const std::string last = (medicad / "in" / "1.2.826.0.1.3680043.10.7.1.2.dcm").string();
    struct Vector {
        fs::path program;
        std::vector<std::string> log;
    };
    // The folders hold blanks, yet each path arrives as one line. VCeph gets a bare file name,
    // which it can find only because it is started in its own folder.
    for (const Vector& v :
         {Vector{medicad / "program" / "medi.exe", {(medicad / "program").string(), "/Delimg", "/DCM", last}},
          Vector{vceph / "VCeph.exe", {vceph.string(), "test.txt"}}})
        EXPECT_EQ(LogOf(v.program), v.log) << v.program;
    const fs::path parameters = temp / "mediCADParam.XML";
    EXPECT_EQ(XPath(parameters, "string(/medicad/parameters/medicad_import_path)"), (medicad / "in").string());
    EXPECT_EQ(XPath(parameters, "string(/medicad/parameters/studyinstuid)"), kStudyUID);
    EXPECT_EQ(XPath(parameters, "string(/medicad/parameters/sopinstuid)"), "1.2.826.0.1.3680043.10.7.1.2");
    EXPECT_EQ(DataSet(last), DataSet(Store("ct2.dcm")));
    // The working file of the download must not stay behind in the temporary folder.
    EXPECT_FALSE(fs::exists(temp / "~temp.DCM"));

    // Two OrthoView hand-overs in one second take two numbers; each file names both images.
    std::vector<fs::path> files;
    for (const fs::path& entry : TempEntries())
        if (entry.extension() == ".xml")
            files.push_back(entry);
    ASSERT_EQ(files.size(), 2U);
    for (const fs::path& file : files) {
        EXPECT_EQ(file.stem().string().size(), 8U) << file;
        EXPECT_EQ(XPath(file, "string(/orthoview/parameters/param)"), std::string("XRays/") + kStudyUID);
        EXPECT_EQ(XPath(file, "count(/orthoview/parameters/sopinstuid)"), "2");
        EXPECT_EQ(XPath(file, "string(/orthoview/parameters/timeout)"), "15");
    }
    const fs::path xrays = ortho / "XRays" / kStudyUID;
    EXPECT_EQ(DataSet(xrays / "1.2.826.0.1.3680043.10.7.1.1.dcm"), DataSet(Store("ct1.dcm")));

    // VCeph's patient file as its program reads it: CR CR LF line ends, dates with dots.
    const std::string text = testkit::ReadFileBytes(vceph / "test.txt");
    // The first 22 characters: 16 for the version text and two line ends of three characters each.
    EXPECT_EQ(text.substr(0, 22), "[Version] = 1.01\r\r\n\r\r\n");
    EXPECT_NE(text.find("[Gender] = Female\r\r\n"), std::string::npos);
    EXPECT_NE(text.find("[BirthDay] = 1970.02.03\r\r\n[DxDate] = 2024.05.06\r\r\n"), std::string::npos);
    EXPECT_NE(text.find("[Path] = " + (temp / "vceph" / "1.2.826.0.1.3680043.10.7.1.2.dcm").string() + "\r\r\n"),
              std::string::npos);
    // The last 20 characters: a blank and a line end make 4, the closing mark 13 and its line end
    // 3.
    EXPECT_EQ(text.substr(text.size() - 20), " \r\r\n[end of file]\r\r\n");
    EXPECT_EQ(DataSet(temp / "vceph" / "1.2.826.0.1.3680043.10.7.1.1.dcm"), DataSet(Store("ct1.dcm")));

    // A failing second download: mediCAD is not started on what is missing.
    fs::remove(medicad / "program" / "medi.exe.log");
    Select({0, 2});
    EXPECT_EQ(view.StartMediCADIntegration(), 0);
    EXPECT_EQ(boxes, std::vector<std::string>{" download fail "});
    EXPECT_FALSE(fs::exists(medicad / "program" / "medi.exe.log"));
}

TEST_F(ArchiveHandover, MissingProgramsAndKeysStopWithoutWritingOutside)
{
    Select({0});
    // No keys at all: mediCAD and VCeph stop; no file lands in this process's folder.
    ::setenv("PELIDOR_MACHINE_REGISTRY", (folder / "none").c_str(), 1);
    ::setenv("PELIDOR_REGISTRY", (folder / "none").c_str(), 1);
    // A program path that came back empty would leave the bare name test.txt, which resolves
    // against this folder.
    const fs::path here = fs::current_path();
    EXPECT_EQ(view.StartMediCADIntegration(), 0);
    EXPECT_EQ(view.StartVCeph(), 0);
    // Both calls return 0, but only VCeph tells the user; mediCAD stops without a box.
    EXPECT_EQ(boxes, std::vector<std::string>{" VCeph is not installed "});
    EXPECT_FALSE(fs::exists(here / "test.txt"));
    // OrthoView without its home, Qze without its program: nothing is written.
    EXPECT_EQ(view.StartOrthoViewIntegration(), 0);
    EXPECT_EQ(view.SendToQze(), 0);
    EXPECT_TRUE(TempEntries().empty());
    // A study UID that is no UID names no OrthoView folder.
    info.texts[10050] = Wide(folder / "ortho");
    // The folder exists this time, so the refusal can only come from the study UID.
    fs::create_directories(folder / "ortho" / "XRays");
    // Below XRays this UID would climb two folders up and end beside the ortho folder, outside the
    // program's home.
    study.SetStudyUID(L"../../x");
    EXPECT_EQ(view.StartOrthoViewIntegration(), 0);
    EXPECT_TRUE(fs::is_empty(folder / "ortho" / "XRays"));
}

} // namespace handovertest
