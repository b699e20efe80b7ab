// The "Convert" dialog run modally offscreen: the first open on a new configuration, the
// formats each mode offers, a bitrate of 0, the patient's subfolder made and the choices stored
// under General/Convert_Setting (read back by xmllint), stored garbage, and a patient ID that
// is not one path component.
#include "api/config/tests/ConfigTestHost.h"
#include "api/framework/IWindowSystem.h"
#include "api/framework/UiWindowSystem.h"
#include "api/study/VDataStudyInfo.h"
#include "ui/ComboBox.h"
#include "ui/UiThread.h"
#include "ui/User.h"
#include "ui/WinStyles.h"
#include "viewer/workflow/VDlgDCMConvert.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <functional>

namespace dlgdcmconverttest {

namespace fs = std::filesystem;
using configtest::Narrow;
using configtest::XPath;

// Gives a test its own configuration and data folder. The destructor unsets the variable but
// leaves the files, so the tests that use a Host remove `root` themselves at their end.
struct Host {
    explicit Host(const std::string& config)
    {
        EXPECT_TRUE(settings.Load(config));
        lookups.Set(corbant::kGlobalSettingManager, &settings);
        // Hosts in one process share the same root, so leftovers of an earlier one are cleared
        // first. A missing folder is no error for remove_all.
        fs::remove_all(root);
        fs::create_directories(root / "data");
        ::setenv("XDG_DATA_HOME", (root / "data").c_str(), 1);
    }
    ~Host() { ::unsetenv("XDG_DATA_HOME"); }
    // Writes the current settings to a file and queries that file, so the answer is text even for
    // numbers and counts, such as "7".
    std::string Stored(const std::string& xpath) { return XPath(settings.Write("convert_setting.xml"), xpath); }
    // The process ID keeps test programs that run at the same time out of each other's folders.
    fs::path root = fs::temp_directory_path() / ("convert_test_" + std::to_string(::getpid()));
    configtest::Settings settings;
    configtest::Lookups lookups;
};

// What the opened dialog shows, then what the test does in it before its end.
struct Seen {
    // Copies of the texts, because the controls are gone once the modal run has returned and the
    // test compares.
    std::string folder, prefix, bitrate, quality, codec, type, reason;
    std::vector<std::string> types;
    bool okEnabled = false, bitrateEnabled = false;
};

std::string Text(HWND dialog, int id)
{
    wchar_t text[512] = L"";
    ::GetWindowTextW(::GetDlgItem(dialog, id), text, 512);
    return Narrow(text);
}

// The control with this ID has to be a combo box, as the cast does not check it.
std::string Selected(HWND dialog, int id)
{
    auto* box = static_cast<CComboBox*>(CWnd::FromHandle(::GetDlgItem(dialog, id)));
    CString text;
    // With nothing selected the index is negative and the result is an empty string, as for a list
    // without entries.
    if (box->GetCurSel() >= 0)
        box->GetLBText(box->GetCurSel(), text);
    return Narrow(text);
}

// Runs the dialog modally and returns its result. A callback scheduled beforehand fills `seen`,
// calls `act`, then sends the command `end`. That command has to close the dialog, or DoModal does
// not return.
INT_PTR RunDialog(CVDlgDCMConvert& dialog, Seen& seen, const std::function<void(HWND)>& act, int end)
{
    corbant::IWindowSystem* previous = corbant::SetWindowSystem(&corbant::UiWindowSystem::Instance());
    MakeUiThread();
    // Capturing by reference works because DoModal below keeps this function, and so its
    // arguments, alive until the dialog has ended.
    RunOnUiThreadAfter(50, [&] {
        HWND h = dialog.m_hWnd;
        // The snapshot is taken before `act`, so `seen` holds what the dialog opened with and none
        // of the test's changes.
        seen.folder = Text(h, CVDlgDCMConvert::kFolderEdit);
        seen.prefix = Text(h, CVDlgDCMConvert::kPrefixEdit);
        seen.bitrate = Text(h, CVDlgDCMConvert::kBitrateEdit);
        seen.quality = Selected(h, CVDlgDCMConvert::kQualityList);
        seen.codec = Selected(h, CVDlgDCMConvert::kCodecList);
        seen.type = Selected(h, CVDlgDCMConvert::kTypeList);
        for (const CString& type : dialog.GetOfferedTypes())
            seen.types.push_back(Narrow(type));
        seen.okEnabled = ::IsWindowEnabled(::GetDlgItem(h, IDOK));
        seen.reason = Text(h, CVDlgDCMConvert::kReasonText);
        seen.bitrateEnabled = ::IsWindowEnabled(::GetDlgItem(h, CVDlgDCMConvert::kBitrateEdit));
        // Calling an empty std::function would throw, and several tests pass nullptr.
        if (act)
            act(h);
        ::SendMessageW(h, WM_COMMAND, MAKEWPARAM(end, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(h, end)));
    });
    const INT_PTR result = dialog.DoModal();
    corbant::SetWindowSystem(previous);
    return result;
}

// The caller owns the result. The ID is put into the XML as it is, so it must not contain
// characters such as & or <.
CVDataStudyInfo* Study(const wchar_t* patientId)
{
    CString text;
    text.Format(L"<study><study_key>1</study_key><patient_id>%s</patient_id></study>", patientId);
    IXMLDOMDocumentPtr document = CreateEmptyXMLDocument(FALSE);
    document->loadXML(text);
    return new CVDataStudyInfo(document->GetdocumentElement(), 0);
}

// The local calendar day as eight digits, for example 20240305, the form in which the date ends
// the subfolder's name.
std::string Today()
{
    const std::time_t now = std::time(nullptr);
    std::tm today{};
    localtime_r(&now, &today);
    char text[16] = "";
    std::strftime(text, 16, "%Y%m%d", &today);
    return text;
}

} // namespace dlgdcmconverttest

TEST(DlgDCMConvert, FirstExportOnANewConfigurationAndTheStoredChoices)
{
    using namespace dlgdcmconverttest;
    // General exists but has no Convert_Setting, so the values seen at the opening are the
    // dialog's defaults.
    Host host("<viewer_config><General/></viewer_config>");
    std::unique_ptr<CVDataStudyInfo> study(Study(L"P123"));
    CVDlgDCMConvert dialog(study.get(), 1, -1, nullptr);
    Seen seen;
    std::string afterZero;
    const std::string exportRoot = (host.root / "Export").string();
    const INT_PTR result = RunDialog(dialog, seen, [&](HWND h) {
        ::SetWindowTextW(::GetDlgItem(h, CVDlgDCMConvert::kBitrateEdit), L"0");
        // Read back before OK is sent, which shows that the edit itself corrects the value and not
        // the closing of the dialog.
        afterZero = Text(h, CVDlgDCMConvert::kBitrateEdit);
        ::SetWindowTextW(::GetDlgItem(h, CVDlgDCMConvert::kFolderEdit), CString(exportRoot.c_str()));
        ::SendMessageW(::GetDlgItem(h, CVDlgDCMConvert::kSubFolderCheck), BM_SETCHECK, BST_CHECKED, 0);
    }, IDOK);
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(seen.prefix, "FILE");
    EXPECT_EQ(seen.folder, (host.root / "data").string() + "/pelidor/");
    EXPECT_EQ(seen.type, "Original DICOM File (*.dcm)");
    EXPECT_EQ(seen.quality, "Lossy - Best");
    EXPECT_EQ(seen.codec, "MPEG4");
    EXPECT_EQ(seen.bitrate, "2000");
    EXPECT_EQ(afterZero, "1") << "a bitrate of 0 turns into 1 at once";

    // For patient P123 on 5 March 2024 this ends in Export/P123_20240305. Host made just the data
    // folder, so OK has to create Export as well.
    const std::string made = exportRoot + "/P123_" + Today();
    EXPECT_EQ(Narrow(dialog.m_strExportFolder), made);
    EXPECT_TRUE(fs::is_directory(made));
    EXPECT_EQ(dialog.m_nBitrate, 1);
    // The stored path is the folder as typed, without the patient's subfolder. Otherwise the next
    // export would start inside the folder of the last patient.
    EXPECT_EQ(host.Stored("string(/viewer_config/General/Convert_Setting/save_path)"), exportRoot);
    EXPECT_EQ(host.Stored("string(//Convert_Setting/gen_subfolder)"), "1");
    EXPECT_EQ(host.Stored("string(//Convert_Setting/cvt_filename)"), "FILE");
    EXPECT_EQ(host.Stored("string(//Convert_Setting/cvt_Image_type)"), "0");
    EXPECT_EQ(host.Stored("string(//Convert_Setting/cvt_jpg_quality)"), "25");
    EXPECT_EQ(host.Stored("string(//Convert_Setting/cvt_avi_codec)"), "1");
    // This key holds the bitrate: the 1 that replaced the typed 0, not the 2000 shown at the
    // opening.
    EXPECT_EQ(host.Stored("string(//Convert_Setting/cvt_avi_quality)"), "1");
    // The seven keys checked above are the whole section, so an additional key would fail here.
    EXPECT_EQ(host.Stored("count(//Convert_Setting/*)"), "7");

    // The next open starts from what was stored; Cancel writes nothing.
    CVDlgDCMConvert again(study.get(), 1, -1, nullptr);
    Seen next;
    EXPECT_EQ(RunDialog(again, next, nullptr, IDCANCEL), IDCANCEL);
    EXPECT_EQ(next.folder, exportRoot);
    EXPECT_EQ(next.bitrate, "1");
    fs::remove_all(host.root);
}

TEST(DlgDCMConvert, EachModeOffersItsFormats)
{
    using namespace dlgdcmconverttest;
    const std::string dcm = "Original DICOM File (*.dcm)", jpg = "Jpeg File (*.jpg)", bmp = "Bitmap File (*.bmp)",
                      avi = "Movie File (*.avi)", tif = "TIFF File (*.tif)";
    // Mode -1 chooses by frame count: a single frame offers still formats, 12 frames offer DICOM
    // and the movie. Modes 1 to 5 offer one format each, and 7 and -2 offer none, which greys OK.
    const struct {
        int mode, frames;
        std::vector<std::string> offered;
        bool ok;
    } cases[] = {
        {-1, 1, {dcm, jpg, bmp, tif}, true}, {-1, 12, {dcm, avi}, true}, {1, 1, {dcm}, true},  {2, 1, {avi}, true},
        {3, 1, {bmp}, true},                 {4, 1, {jpg}, true},        {5, 1, {tif}, true},  {7, 1, {}, false},
        {-2, 1, {}, false},
    };
    for (const auto& c : cases) {
        // A stored type of 1 stands for JPEG, which not every case offers.
        Host host("<viewer_config><General><Convert_Setting><cvt_Image_type>1</cvt_Image_type>"
                  "</Convert_Setting></General></viewer_config>");
        CVDlgDCMConvert dialog(nullptr, c.frames, c.mode, nullptr);
        Seen seen;
        RunDialog(dialog, seen, nullptr, IDCANCEL);
        // Comparing vectors checks the order of the formats too.
        EXPECT_EQ(seen.types, c.offered) << c.mode << " " << c.frames;
        EXPECT_EQ(seen.okEnabled, c.ok) << c.mode << " " << c.frames;
        // An empty list says why beside the greyed OK; a list on offer says nothing.
        EXPECT_EQ(seen.reason, c.ok ? "" : "Needs right 402 (or 405/406 for DICOM).") << c.mode << " " << c.frames;
        // With 12 frames JPEG is not on offer, so the selection falls back to the first entry,
        // DICOM.
        if (c.mode == -1) {
            EXPECT_EQ(seen.type, c.frames == 1 ? jpg : dcm) << "the stored JPEG where it is offered";
        }
        fs::remove_all(host.root);
    }
}

TEST(DlgDCMConvert, StoredGarbageOpensOnDefaults)
{
    using namespace dlgdcmconverttest;
    // Text where numbers belong, a negative bitrate, a codec out of range, and an empty file name
    // and folder.
    Host host("<viewer_config><General><Convert_Setting><cvt_Image_type>x</cvt_Image_type>"
              "<cvt_jpg_quality>abc</cvt_jpg_quality><cvt_avi_quality>-5</cvt_avi_quality>"
              "<cvt_avi_codec>99</cvt_avi_codec><cvt_filename/><save_path/></Convert_Setting></General></viewer_config>");
    CVDlgDCMConvert dialog(nullptr, 4, 2, nullptr);
    Seen seen;
    EXPECT_EQ(RunDialog(dialog, seen, nullptr, IDCANCEL), IDCANCEL);
    // An empty file name is replaced by the default, unlike the empty folder checked next.
    EXPECT_EQ(seen.prefix, "FILE");
    EXPECT_EQ(seen.folder, "") << "a stored empty folder stays empty";
    EXPECT_EQ(seen.quality, "Lossy - Best");
    EXPECT_EQ(seen.codec, "MPEG4");
    // The stored -5 is raised to the minimum of 1; the default of 2000 is for a missing key.
    EXPECT_EQ(seen.bitrate, "1");
    EXPECT_TRUE(seen.bitrateEnabled);
    fs::remove_all(host.root);
}

TEST(DlgDCMConvert, ThePatientsSubfolderIsOnePathComponent)
{
    // tm_year counts from 1900 and tm_mon from 0, so 124, 2 and 5 mean 5 March 2024.
    std::tm day{};
    day.tm_year = 124;
    day.tm_mon = 2;
    day.tm_mday = 5;
    // In "../etc" the two dots become one underscore and the slash another, giving "__etc". The
    // single dot in "v1.2" stays, and an empty ID leaves just the underscore and the date.
    const struct {
        const wchar_t* id;
        const char* folder;
    } cases[] = {
        {L"P123", "P123_20240305"},   {L"../etc", "__etc_20240305"}, {L"a/b\\c", "a_b_c_20240305"},
        {L"x\ty", "x_y_20240305"},    {L"v1.2", "v1.2_20240305"},    {L"", "_20240305"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(configtest::Narrow(CVDlgDCMConvert::SubfolderName(c.id, day)), c.folder);
}
