// The export to the outside 3D viewer, as the viewer module runs it for message 1956: a
// pydicom study of two small CT series copied from its medium and rewritten (dcmdump keeps the
// source's UIDs, pydicom and numpy its pixels, dciodvfy adds no error), a stand-in
// reconstruction program reporting 9, 11 and 12 over the message bus and a stand-in viewer
// recording its arguments; a hanging reconstruction ended by Cancel; folders the export
// must not empty (empty or "/" keys, a link to an outside folder).
#include "api/framework/IWindowSystem.h"
#include "api/framework/UiWindowSystem.h"
#include "api/framework/WindowHelpers.h"
#include "api/framework/tests/DcmTestSession.h"
#include "api/host/IVDataManager.h"
#include "api/host/IXSystemInfo.h"
#include "api/host/ObjectIds.h"
#include "api/instance/VDataInstanceInfo.h"
#include "api/study/VDataSeriesInfo.h"
#include "api/study/VDataStudyInfo.h"
#include "api/study/tests/StudyTestKit.h"
#include "base/Registry.h"
#include "testkit/TestKit.h"
#include "ui/MessageBus.h"
#include "ui/UiThread.h"
#include "ui/User.h"
#include "ui/WinMessages.h"
#include "viewer/module/ViewerMLSupport.h"
#include "viewer/workflow/DlgExportDcm.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>

namespace exportdcmtest {

namespace fs = std::filesystem;

// Writes series a with three slices and series b with two below the folder given as argument. The
// seed is fixed, so the pixels repeat from run to run, while series and instance UIDs are new each
// time. Pixel values stay below 4000 and so fit the 12 stored bits. The study UID has to match the
// one used in SetUp and in the tests.
const char* kStudyScript = R"PY(
import sys, os
import numpy as np
from pydicom.dataset import FileDataset, FileMetaDataset
from pydicom.uid import ExplicitVRLittleEndian, generate_uid
out = sys.argv[1]
study = '1.2.826.0.1.3680043.10.1437.104'
rng = np.random.default_rng(104)
for name, count in (('a', 3), ('b', 2)):
    folder = os.path.join(out, name)
    os.makedirs(folder, exist_ok=True)
    series = generate_uid()
    for k in range(count):
        meta = FileMetaDataset()
        meta.MediaStorageSOPClassUID = '1.2.840.10008.5.1.4.1.1.2'
        meta.MediaStorageSOPInstanceUID = generate_uid()
        meta.TransferSyntaxUID = ExplicitVRLittleEndian
        ds = FileDataset(None, {}, file_meta=meta, preamble=b'\0' * 128)
        ds.SOPClassUID = meta.MediaStorageSOPClassUID
        ds.SOPInstanceUID = meta.MediaStorageSOPInstanceUID
        ds.StudyInstanceUID = study
        ds.SeriesInstanceUID = series
        ds.Modality = 'CT'
        ds.PatientID = 'P104'
        ds.PatientName = 'ALPHA^BETA'
        ds.InstanceNumber = k + 1
        ds.ImagePositionPatient = [0.0, 0.0, 2.0 * k]
        ds.ImageOrientationPatient = [1, 0, 0, 0, 1, 0]
        ds.PixelSpacing = [0.5, 0.5]
        ds.SliceThickness = 2.0
        ds.Rows, ds.Columns = 64, 64
        ds.SamplesPerPixel = 1
        ds.PhotometricInterpretation = 'MONOCHROME2'
        ds.BitsAllocated, ds.BitsStored, ds.HighBit, ds.PixelRepresentation = 16, 12, 11, 0
        ds.PixelData = rng.integers(0, 4000, size=(64, 64)).astype(np.uint16).tobytes()
        ds.save_as(os.path.join(folder, 'IMG%d.dcm' % k), write_like_original=False)
)PY";

// Each exported file against the source of the same SOP instance: study, series and instance
// UIDs and pixels equal. Prints the count of files checked.
const char* kCompareScript = R"PY(
import sys, os, glob
import numpy as np
import pydicom
exported, source = sys.argv[1], sys.argv[2]
sources = {}
for path in glob.glob(os.path.join(source, '*', '*.dcm')):
    ds = pydicom.dcmread(path)
    sources[ds.SOPInstanceUID] = ds
count = 0
for path in sorted(glob.glob(os.path.join(exported, '*.dcm'))):
    ds = pydicom.dcmread(path)
    src = sources.pop(ds.SOPInstanceUID)
    assert ds.StudyInstanceUID == src.StudyInstanceUID, path
    assert ds.SeriesInstanceUID == src.SeriesInstanceUID, path
    assert np.array_equal(ds.pixel_array, src.pixel_array), path
    count += 1
assert not sources, sources
print(count)
)PY";

// Reads bytes unchanged. A file that cannot be opened gives an empty string and no error, so a
// missing output shows up as a failed comparison.
std::string Read(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Lists files, folders and links alike, by name only. The error code keeps a missing folder from
// throwing; it then gives an empty list. Sorting is needed because a directory is read in no
// particular order.
std::vector<std::string> Names(const fs::path& folder)
{
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder, error))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Counts how often the word "Error" occurs in the tool's output, with the error stream merged in
// because the messages may come on either. The exit status is not looked at, so the number is only
// useful for comparing two files.
int Errors(const fs::path& file)
{
    std::string text;
    testkit::RunTool("dciodvfy " + testkit::Quote(file) + " 2>&1", &text);
    int count = 0;
    for (size_t at = text.find("Error"); at != std::string::npos; at = text.find("Error", at + 1))
        ++count;
    return count;
}

CString Wide(const fs::path& path)
{
    return CString(path.wstring().c_str());
}

class SystemInfo : public IXSystemInfo {
public:
    int GetInfo(UINT key, void* out, void*) override
    {
        const auto found = texts.find(key);
        if (out != nullptr && found != texts.end())
            *static_cast<CString*>(out) = found->second;
        return 1;
    }
    int SetInfo(UINT, void*, void*) override { return 1; }
    int GetRunType() override { return 0; }
    double GetMemoryBudget() override { return 0.0; }
    int IsShiftDelayEnabled() override { return 0; }
    // Looked up on each call, so a test can change a folder after SetUp and the next dialog sees
    // it.
    std::map<UINT, CString> texts;
};

class DataManager : public IVDataManager {
public:
    CVDataStudyInfo* GetCurrentStudy() override { return study; }
    unsigned int GetNewDataUID() override { return 1; }
    CVDataStudyInfo* FindOpenedStudyByUID(CString uid) override
    {
        // Finds the study by its exact UID only. A dialog made for another UID, such as 1.2.3,
        // gets null here.
        return study != nullptr && study->GetStudyUID() == uid ? study : nullptr;
    }
    void SetStudyBookmark(CString, CString, int) override {}
    BOOL IsStudyBookmarked(CString, CString) override { return FALSE; }
    int IsRelatedExamHold() override { return 0; }
    // Points into the fixture's unique_ptr, which owns the study.
    CVDataStudyInfo* study = nullptr;
};

class ExportDcm : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(session.Started());
        // Clears what an earlier run with the same process id may have left behind.
        fs::remove_all(root);
        for (const char* folder : {"export", "output", "program", "viewer", "outside", "registry"})
            fs::create_directories(root / folder);
        ::setenv("PELIDOR_REGISTRY", (root / "registry").c_str(), 1);
        const fs::path script = root / "study.py";
        std::ofstream(script) << kStudyScript;
        std::string output;
        // The script makes the medium folder itself. A failure here stops the set-up, with the
        // script's output as the message, since the tests have no study without it.
        ASSERT_EQ(testkit::RunTool("/usr/bin/python3 " + testkit::Quote(script) + " " + testkit::Quote(root / "medium"),
                                   &output), 0) << output;
        IXMLDOMDocumentPtr document = CreateEmptyXMLDocument(FALSE);
        document->loadXML(L"<study><study_key>104</study_key>"
                          L"<study_instance_uid>1.2.826.0.1.3680043.10.1437.104</study_instance_uid></study>");
        // Opened from a medium's DICOMDIR.
        study = std::make_unique<CVDataStudyInfo>(document->GetdocumentElement(), 3);
        // Series a is added before b, and the files of each are sorted by name. This fixes the
        // order of the five images, on which the numbers in the exported file names depend.
        for (const char* name : {"a", "b"}) {
            std::vector<fs::path> files;
            for (const auto& entry : fs::directory_iterator(root / "medium" / name))
                files.push_back(entry.path());
            std::sort(files.begin(), files.end());
            std::vector<CString> paths;
            for (const fs::path& file : files)
                paths.push_back(Wide(file));
            // The series is handed over as a plain pointer with the study as its parent, and the
            // fixture does not delete it.
            study->AddSeries(new CVDataSeriesInfo(paths.data(), static_cast<int>(paths.size()), study.get()), 0);
        }
        manager.study = study.get();
        // The export and output folders are given without a closing slash, while the program
        // folder below has one, so code that joins paths meets both forms.
        system.texts[10070] = Wide(root / "export");
        system.texts[10071] = Wide(root / "output");
        system.texts[corbant::kSystemInfoProgramFolder] = Wide(root / "program") + L"/";
        auto& lookups = session.Lookups();
        lookups.SetGlobal(corbant::kGlobalSystemInfo, static_cast<IXSystemInfo*>(&system));
        lookups.SetGlobal(corbant::kGlobalInfoFromServer, static_cast<IXInfoFromServer*>(&server));
        lookups.SetViewer(corbant::kViewerDataManager, static_cast<IVDataManager*>(&manager));
        CVViewerMLSupport::LoadStringTable();
    }
    void TearDown() override
    {
        ::unsetenv("PELIDOR_REGISTRY");
        fs::remove_all(root);
    }
    // Puts the reconstruction and the viewer in place. It is not part of SetUp, so that a test can
    // also run the dialog with nothing installed.
    void InstallPrograms()
    {
        std::ofstream(root / "program" / "TaskInfo.xml") << "<TaskInfo/>\n";
        // copy_file throws if the target exists, so this may run only once for each fixture unless
        // the program has been removed first.
        fs::copy_file(WORKFLOW_TEST_RECON, root / "program" / "recon3d.exe");
        const fs::path viewer = root / "viewer" / "viewer3d";
        std::ofstream(viewer) << "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$(dirname \"$0\")/viewer-args.txt\"\n";
        // A new file has no execute permission, and without it the script could not be started.
        fs::permissions(viewer, fs::perms::owner_all);
        HKEY key = nullptr;
        ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, L"SOFTWARE\\Classes\\TROPHY\\3D Visualization Application", 0,
                                  nullptr, 0, KEY_WRITE, nullptr, &key, nullptr),
                  ERROR_SUCCESS);
        // The size passed for a text value is in bytes and includes the closing null, hence size
        // plus one, times the size of wchar_t. InstallDir and Target together name the viewer
        // script.
        for (const auto& [name, value] : {std::pair<const wchar_t*, std::wstring>{L"InstallDir", (root / "viewer").wstring()},
                                          {L"Target", L"viewer3d"}})
            RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                           static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
        RegCloseKey(key);
    }
    // Runs the dialog as the viewer module does; once ready says so, the button is pressed.
    INT_PTR Run(CDlgExportDcm& dialog, const std::function<bool(CDlgExportDcm&)>& ready)
    {
        corbant::IWindowSystem* previous = corbant::SetWindowSystem(&corbant::UiWindowSystem::Instance());
        MakeUiThread();
        // Listening has to begin before the dialog runs, because the reconstruction reports its
        // progress over the bus.
        BusStartListening();
        // Runs on the UI thread inside the dialog's modal loop and schedules itself again every 50
        // ms until ready says yes. It then presses the button once and stops. It holds this
        // function's locals by reference, so it must not run after DOMODAL has returned.
        std::function<void()> check = [&] {
            if (dialog.m_hWnd != nullptr && ready(dialog)) {
                ::SendMessageW(dialog.m_hWnd, WM_COMMAND, MAKEWPARAM(CDlgExportDcm::kButton, BN_CLICKED), 0);
                return;
            }
            RunOnUiThreadAfter(50, check);
        };
        RunOnUiThreadAfter(50, check);
        const INT_PTR result = DOMODAL(&dialog);
        // The previous window system is put back so that later tests do not inherit this one.
        corbant::SetWindowSystem(previous);
        return result;
    }

    // The process id in the name keeps test runs at the same time out of each other's folders.
    fs::path root = fs::temp_directory_path() / ("export_dcm_test_" + std::to_string(::getpid()));
    DcmTestSession session{L"EXPORT_DCM_TEST"};
    SystemInfo system;
    studytest::FakeProfile server;
    DataManager manager;
    std::unique_ptr<CVDataStudyInfo> study;
};

} // namespace exportdcmtest

using namespace exportdcmtest;

TEST(ExportDcmTexts, ReconstructionCodes)
{
    // Codes without a text, below, above and far outside the known ones, give an empty string.
    // Casting -1 to WPARAM makes the largest value, so an index taken from it without a range
    // check would run far past a table.
    const struct {
        WPARAM code;
        const wchar_t* text;
    } cases[] = {{0, L""},
                 {1, L"Usage: recon.exe inputPath outputPath"},
                 {4, L"Video card do not suport Cuda"},
                 {9, L"Task is waiting..."},
                 {11, L"Task starts working!"},
                 {12, L"Task ended successfully"},
                 {13, L"Task Error during reconstruction"},
                 {14, L""},
                 {static_cast<WPARAM>(-1), L""}};
    for (const auto& c : cases)
        EXPECT_EQ(CDlgExportDcm::StatusTextOf(c.code), c.text) << c.code;
}

TEST_F(ExportDcm, OnlyTheTwoFoldersAreEmptiedAndLinksAreNotFollowed)
{
    // The file that has to survive: both links made below lead to its folder, one from inside the
    // export folder and one standing in for it.
    std::ofstream(root / "outside" / "sentinel") << "kept";
    fs::create_directories(root / "export" / "old" / "deeper");
    std::ofstream(root / "export" / "old" / "deeper" / "x.dcm") << "x";
    std::ofstream(root / "export" / "stale.dcm") << "x";
    fs::create_directory_symlink(root / "outside", root / "export" / "link");
    fs::create_directory_symlink(root / "outside", root / "linked-export");
    const CString exportFolder = Wide(root / "export");
    // Empty, blank and root-like names are refused, and so are a folder that is not one of the two
    // and a link leading elsewhere. The export folder is accepted with or without a closing slash.
    // The last row finds it already emptied and still returns 1.
    const struct {
        CString folder;
        int result;
    } cases[] = {{L"", 0},
                 {L"/", 0},
                 {L"   ", 0},
                 {L"/..", 0},
                 {Wide(root / "outside"), 0},
                 {Wide(root / "linked-export"), 0},
                 {exportFolder + L"/", 1},
                 {exportFolder, 1}};
    for (const auto& c : cases)
        EXPECT_EQ(CDlgExportDcm::DeleteFolderContents(c.folder), c.result) << CStringA(c.folder).GetString();
    // The link inside the export folder is gone as an entry, while the folder it pointed to keeps
    // its file.
    EXPECT_TRUE(Names(root / "export").empty());
    EXPECT_EQ(Read(root / "outside" / "sentinel"), "kept");

    // Keys that are empty or the root make no folder of the export's.
    for (const CString& key : {CString(), CString(L"/")}) {
        // Now the settings themselves name the root or nothing, so a plain match with the
        // configured folder would let the call through. It has to be refused all the same.
        system.texts[10070] = key;
        system.texts[10071] = key;
        EXPECT_EQ(CDlgExportDcm::DeleteFolderContents(L"/"), 0);
        EXPECT_EQ(CDlgExportDcm::DeleteFolderContents(L""), 0);
    }
    EXPECT_EQ(Read(root / "outside" / "sentinel"), "kept");
}

TEST_F(ExportDcm, TheViewerOpensTheFirstSubFolderOrElseTheFirstFile)
{
    const CString output = Wide(root / "output");
    // With nothing in the output folder the third argument is the folder itself with a slash
    // added.
    EXPECT_EQ(CDlgExportDcm::ViewerArguments(output), (std::vector<CString>{L"/l", L"EN", output + L"/"}));
    std::ofstream(root / "output" / "b.dcm") << "x";
    std::ofstream(root / "output" / "a.dcm") << "x";
    // The first file goes by name and not by creation: b.dcm was made before a.dcm.
    EXPECT_EQ(CDlgExportDcm::ViewerArguments(output)[2], output + L"/a.dcm");
    fs::create_directories(root / "output" / "vol2");
    fs::create_directories(root / "output" / "vol1");
    // A sub-folder wins over the files, again the first by name. The slice name is simply
    // appended, since vol1 is empty here.
    EXPECT_EQ(CDlgExportDcm::ViewerArguments(output)[2], output + L"/vol1/3DSlice1.dcm");
}

TEST_F(ExportDcm, TheStudyGoesThroughTheReconstructionToTheViewer)
{
    InstallPrograms();
    // Leftovers in both folders, which have to be gone before the new study and the new volume
    // arrive.
    std::ofstream(root / "export" / "stale.dcm") << "x";
    std::ofstream(root / "output" / "stale") << "x";
    CDlgExportDcm dialog(L"1.2.826.0.1.3680043.10.1437.104", nullptr);
    CString button, status;
    // Ready only when the work is over and the button is enabled and reads "Ok". Label and status
    // are copied out here because the dialog's window no longer exists after Run.
    const INT_PTR result = Run(dialog, [&](CDlgExportDcm& d) {
        if (d.IsWorking())
            return false;
        wchar_t text[32] = L"";
        ::GetWindowTextW(::GetDlgItem(d.m_hWnd, CDlgExportDcm::kButton), text, 32);
        button = text;
        status = d.GetStatusText();
        return ::IsWindowEnabled(::GetDlgItem(d.m_hWnd, CDlgExportDcm::kButton)) != FALSE && button == L"Ok";
    });
    // The dialog ends with IDCANCEL even after a success, so the outcome has to be taken from
    // IsSucceeded.
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(dialog.IsSucceeded(), 1);
    EXPECT_EQ(button, L"Ok");
    EXPECT_EQ(status, L"Task ended successfully");

    const std::string uid = "1.2.826.0.1.3680043.10.1437.104";
    // Numbering runs on across the series: three slices of a and two of b give _1 to _5.
    // TaskInfo.xml comes from the program folder and sorts last, as "T" follows the digits.
    const std::vector<std::string> expected = {uid + "_1.dcm", uid + "_2.dcm", uid + "_3.dcm",
                                               uid + "_4.dcm", uid + "_5.dcm", "TaskInfo.xml"};
    EXPECT_EQ(Names(root / "export"), expected);
    const fs::path compare = root / "compare.py";
    std::ofstream(compare) << kCompareScript;
    std::string output;
    // The script takes each source out of its table once matched and fails if one is left, so 5
    // means that every slice was exported exactly once with its UIDs and pixels.
    EXPECT_EQ(testkit::RunTool("/usr/bin/python3 " + testkit::Quote(compare) + " " + testkit::Quote(root / "export") +
                                   " " + testkit::Quote(root / "medium"), &output), 0) << output;
    EXPECT_EQ(output, "5\n");
    std::string dumped;
    testkit::RunTool("dcmdump -q +P 0020,000d " + testkit::Quote(root / "export" / (uid + "_4.dcm")), &dumped);
    EXPECT_NE(dumped.find(uid), std::string::npos) << dumped;
    // The source may have findings of its own, so the exported file is only required to have no
    // more of them than the source.
    EXPECT_LE(Errors(root / "export" / (uid + "_1.dcm")), Errors(root / "medium" / "a" / "IMG0.dcm"));

    // The reconstruction gets two arguments: a 1, then both folders joined by a comma.
    EXPECT_EQ(Read(root / "program" / "recon-args.txt"),
              "1\n" + (root / "export").string() + "," + (root / "output").string() + "\n");
    EXPECT_EQ(Names(root / "output"), std::vector<std::string>{"volume"}) << "emptied before the reconstruction";
    EXPECT_EQ(Read(root / "viewer" / "viewer-args.txt"),
              "/l\nEN\n" + (root / "output" / "volume" / "3DSlice1.dcm").string() + "\n");
}

TEST_F(ExportDcm, CancelEndsAHangingReconstruction)
{
    InstallPrograms();
    std::ofstream(root / "program" / "hang") << "";
    CDlgExportDcm dialog(L"1.2.826.0.1.3680043.10.1437.104", nullptr);
    bool enabledWhileWorking = false, keysIgnored = false;
    // Does nothing until the waiting report has arrived, so the process is known to be running.
    // Returning true then lets Run press the button, which acts as Cancel while the work goes on.
    const INT_PTR result = Run(dialog, [&](CDlgExportDcm& d) {
        if (d.GetStatusText() != L"Task is waiting...")
            return false;
        enabledWhileWorking = ::IsWindowEnabled(::GetDlgItem(d.m_hWnd, CDlgExportDcm::kButton)) != FALSE;
        // Enter, Escape and the close command leave the dialog working.
        ::SendMessageW(d.m_hWnd, WM_COMMAND, IDOK, 0);
        ::SendMessageW(d.m_hWnd, WM_COMMAND, IDCANCEL, 0);
        ::SendMessageW(d.m_hWnd, WM_CLOSE, 0, 0);
        // Checked straight after the three messages: the window must still be visible and the work
        // still going on.
        keysIgnored = ::IsWindowVisible(d.m_hWnd) != FALSE && d.IsWorking() != 0;
        return d.IsWorking() != 0;
    });
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_TRUE(enabledWhileWorking);
    EXPECT_TRUE(keysIgnored);
    EXPECT_EQ(dialog.IsWorking(), 0) << "the worker was joined";
    EXPECT_EQ(dialog.IsSucceeded(), 0);
    const int pid = std::stoi(Read(root / "program" / "recon-pid.txt"));
    // Signal 0 delivers nothing and only asks whether the process exists. A child that has ended
    // but was not waited for would still be found, so the process has to be both ended and
    // collected.
    EXPECT_NE(::kill(pid, 0), 0) << "the reconstruction still runs";
    EXPECT_FALSE(fs::exists(root / "viewer" / "viewer-args.txt"));
}

TEST_F(ExportDcm, WithoutUsableFoldersOrProgramsNothingRuns)
{
    std::ofstream(root / "outside" / "sentinel") << "kept";
    // The order matters: the first two rows have the programs in place and an unusable export
    // folder, and the last row puts the folder right and takes the reconstruction away.
    const struct {
        const wchar_t* exportKey;
        bool install;
    } cases[] = {{L"", true}, {L"/", true}, {nullptr, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.install);
        if (c.exportKey != nullptr)
            system.texts[10070] = c.exportKey;
        // Installs for the first row only; a second copy onto the existing program would throw.
        if (c.install && !fs::exists(root / "program" / "recon3d.exe"))
            InstallPrograms();
        if (!c.install) {
            system.texts[10070] = Wide(root / "export");
            // Removing a file that is not there is no error, so it does not matter whether
            // recon-args.txt was ever written.
            fs::remove(root / "program" / "recon3d.exe");
            fs::remove(root / "program" / "recon-args.txt");
        }
        CDlgExportDcm dialog(L"1.2.826.0.1.3680043.10.1437.104", nullptr);
        // Ready as soon as no work is going on, so the button then closes a dialog that had
        // nothing to run.
        Run(dialog, [](CDlgExportDcm& d) { return d.IsWorking() == 0; });
        EXPECT_EQ(dialog.IsSucceeded(), 0);
        EXPECT_FALSE(fs::exists(root / "program" / "recon-args.txt"));
        EXPECT_FALSE(fs::exists(root / "viewer" / "viewer-args.txt"));
    }
    EXPECT_EQ(Read(root / "outside" / "sentinel"), "kept");
    // The study that is not open exports nothing.
    CDlgExportDcm other(L"1.2.3", nullptr);
    Run(other, [](CDlgExportDcm& d) { return d.IsWorking() == 0; });
    EXPECT_EQ(other.IsSucceeded(), 0);
}
