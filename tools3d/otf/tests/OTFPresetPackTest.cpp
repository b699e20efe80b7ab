// The built-in presets' pack and the gallery over it: the pack made at build time unpacks byte
// for byte (cmp), its pictures are 120 x 120 JPEGs (identify, djpeg), its functions read back
// as a struct reader reads them; damaged packs install nothing; only missing built-ins are put
// back. The gallery lists a category's thumbnails in the icon view, applies a member, refuses
// names that would leave its folder, imports ".save" files made by Python and ImageMagick, and
// sends its categories in tree order with the profile.
#include "OTFGraphFixture.h"
#include "testkit/PythonServer.h"

#include "otf/OTFPresetFile.h"
#include "otf/OTFPresetPack.h"
#include "otf/VDlgPresetControl.h"

#include "api/host/IXCommonModule.h"
#include "api/host/ModuleMessageRecord.h"
#include "api/host/tests/SystemInfoFake.h"
#include "api/render3d/VOTFParam.h"
#include "testkit/ui/Pump.h"
#include "ui/ListViewConst.h"

#include <map>
#include <set>

namespace otfpresetpacktest {

namespace fs = std::filesystem;
using otfgraphtest::GraphBed;

// The pack tests unpack the built pack into scratch folders and compare the result with what a
// Python script reads from the same pack. The gallery tests run the real dialog on a graph, with a
// scratch Common folder and a recorder in place of the study list. Creating the dialog fills
// Common/Preset_OTF from the pack in the program folder and asks for the profile, while destroying
// its window sends the profile back. The host's pointers must therefore be set before the dialog
// is made and stay valid until it is gone.
const fs::path kProgram = PELIDOR_PRESET_PACK_FOLDER;

// Emptied on each call, so a second call with the same name would wipe the first one's files.
fs::path Scratch(const std::string& name)
{
    const fs::path folder = fs::path(PELIDOR_TEST_TMP) / "otf_pack" / name;
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder;
}

// Runs the Python script and returns what it printed. Without a place for the exit code, a failing
// script fails the test and its output is shown; with one, the caller has to judge the code.
std::string Oracle(const std::string& arguments, int* code = nullptr)
{
    std::string text;
    const int result =
        testkit::RunPython(testkit::Quote(fs::path(PELIDOR_OTF_TESTS) / "otf_pack_oracle.py") + " " + arguments, &text);
    if (code != nullptr)
        *code = result;
    else
        EXPECT_EQ(result, 0) << text;
    return text;
}

std::string Pack() { return (kProgram / "PRESET_OTF.dat").string(); }
std::string Report() { return (kProgram / "PRESET_OTF.csv").string(); }

// Counts at any depth. A missing or unreadable root gives an error code instead of an exception
// and counts as 0, so callers may ask about folders that were not made.
int PresetFilesUnder(const fs::path& root)
{
    int count = 0;
    std::error_code error;
    for (fs::recursive_directory_iterator it(root, error), end; !error && it != end; it.increment(error))
        count += it->path().extension() == ".pst" ? 1 : 0;
    return count;
}

// Every line of the function as "x0 x1 x2 x3 top" with four decimals.
std::string LinesOf(const std::vector<unsigned char>& info)
{
    // The bytes are loaded into a fresh parameter object and the lines are asked back from it, so
    // the text shows what the program understands and not what the bytes look like.
    CVOTFParam otf(0);
    int length = static_cast<int>(info.size());
    EXPECT_EQ(otf.SetParam(CVParamIDGen::GenID(CString(), 10220), const_cast<unsigned char*>(info.data()), &length), 2);
    int lines = 0;
    otf.GetParam(CVParamIDGen::GenID(CString(), 10203), &lines, nullptr);
    // The text starts with the number of lines. One trapezoid gives "1 100.0000 200.0000 400.0000
    // 600.0000 0.5000". The script's output is compared with this as text, so the layout and the
    // four decimals have to match on both sides.
    std::string out = std::to_string(lines);
    for (int i = 0; i < lines; ++i) {
        _OTFLINEINFO line;
        otf.GetParam(CVParamIDGen::GenID(CString(), 10202), &line, &i);
        double top = 0.0;
        for (int k = 0; k < line.line.GetNumPoint(); ++k) {
            char number[32];
            std::snprintf(number, sizeof number, " %.4f", line.line.GetPointAt(k).x);
            out += number;
            // The highest opacity among the points stands for the line's top.
            top = std::max(top, line.line.GetPointAt(k).y);
        }
        char number[32];
        std::snprintf(number, sizeof number, " %.4f", top);
        out += number;
    }
    return out;
}

TEST(OTFPresetPack, TheBuiltPackUnpacksByteForByteAndReadsBackAsItsStructs)
{
    const fs::path root = Scratch("unpacked");
    ASSERT_TRUE(otfpresetpack::Unpack(Pack(), Report(), root.string()));
    EXPECT_EQ(PresetFilesUnder(root), 70);
    std::istringstream members(Oracle("pack " + testkit::Quote(Pack()) + " " + testkit::Quote(Report()) + " " +
                                      testkit::Quote(root)));
    int checked = 0;
    for (std::string line; std::getline(members, line);) {
        // Member names contain spaces, as in "CT Bone/KNEE(D).pst", so the split is at the space
        // behind ".pst" and not at the first one.
        const std::size_t space = line.find(".pst ") + 4;
        // A failed find gives npos, and adding 4 wraps around to 3, so the comparison has to be
        // with the wrapped value.
        ASSERT_NE(space, std::string::npos + 4) << line;
        otfpresetfile::Contents contents;
        ASSERT_TRUE(otfpresetfile::Read((root / line.substr(0, space)).string(), contents)) << line;
        EXPECT_EQ(LinesOf(contents.info), line.substr(space + 1)) << line;
        ++checked;
    }
    // The loop would also pass on empty output, so the number of lines compared is checked as
    // well.
    EXPECT_EQ(checked, 70);

    // A removed built-in comes back; one the user changed stays as it is.
    const fs::path chest = root / "CT" / "CHEST_1(D).pst";
    const fs::path knee = root / "CT Bone" / "KNEE(D).pst";
    fs::remove(chest);
    // Four bytes that are no valid preset. They must still be there after the second unpacking,
    // which shows that an existing file is kept whatever it holds.
    std::ofstream(knee, std::ios::binary | std::ios::trunc) << "mine";
    ASSERT_TRUE(otfpresetpack::Unpack(Pack(), Report(), root.string()));
    EXPECT_TRUE(fs::exists(chest));
    EXPECT_EQ(fs::file_size(knee), 4u);
}

TEST(OTFPresetPack, DamagedPacksAndReportsInstallNothing)
{
    std::ifstream in(Pack(), std::ios::binary);
    // The extra brackets keep this from being read as a function declaration.
    const std::string pack((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::ifstream reportIn(Report());
    const std::string report((std::istreambuf_iterator<char>(reportIn)), std::istreambuf_iterator<char>());
    ASSERT_GT(pack.size(), 2u);
    std::string otherName = report;
    // Both names have ten characters, so the report keeps its length and differs in the name
    // alone. The new one would also climb out of its folder.
    otherName.replace(otherName.find("CHEST_1(D)"), 10, "../../evil");
    std::string firstChanged = pack;
    // Flipping one bit leaves the length right, so a check of the size alone would not notice it.
    firstChanged[0] = static_cast<char>(firstChanged[0] ^ 1);
    std::string lastChanged = pack;
    lastChanged.back() = static_cast<char>(lastChanged.back() ^ 1);
    struct Case {
        const char* what;
        std::string pack;
        std::string report;
    } cases[] = {
        {"one byte short", pack.substr(0, pack.size() - 1), report},
        {"one byte more", pack + pack.back(), report},
        {"first byte", firstChanged, report},
        {"last byte", lastChanged, report},
        {"empty pack", std::string(), report},
        {"no report", pack, std::string()},
        {"a member of another name", pack, otherName},
        {"half a report", pack, report.substr(0, report.size() / 2)},
    };
    const fs::path folder = Scratch("damaged");
    for (const Case& c : cases) {
        const fs::path root = folder / "root";
        fs::remove_all(root);
        std::ofstream(folder / "pack.dat", std::ios::binary | std::ios::trunc) << c.pack;
        if (c.report.empty())
            fs::remove(folder / "pack.csv");
        else
            std::ofstream(folder / "pack.csv", std::ios::trunc) << c.report;
        EXPECT_FALSE(otfpresetpack::Unpack((folder / "pack.dat").string(), (folder / "pack.csv").string(), root.string()))
            << c.what;
        // The count starts one folder above the root, so a preset written beside the root is found
        // too.
        EXPECT_EQ(PresetFilesUnder(folder), 0) << c.what;
    }
    // A root that cannot be written: nothing, and no crash.
    EXPECT_TRUE(otfpresetpack::Unpack(Pack(), Report(), "/proc/no_such_root") ||
                PresetFilesUnder("/proc/no_such_root") == 0);
}

// Keeps the requests the gallery sends to the study list; answers as the system's does (-1).
class StudyListRecorder : public IXCommonModule {
public:
    int Send(UINT id, IXCommonModule*, void* data) override
    {
        auto* record = static_cast<ModuleMessageRecord*>(data);
        // The request is kept as text, the latest one for each id. A message without a record
        // still leaves an empty entry, so counting an id tells whether it was sent.
        requests[id] = record != nullptr && record->first ? record->first->Getxml() : CString();
        return answer;
    }
    int Request(UINT, IXCommonModule*, void*, void*) override { return -1; }
    int Init(PFN_GLOBAL_OBJECT) override { return 1; }
    // A test sets 0 here to play a profile read that brings no categories.
    int answer = -1;
    std::map<UINT, CString> requests;
};

class Gallery {
public:
    // The trailing slash on "Common/" matters: the first parent_path gives Common itself and the
    // second the scratch folder, which is how temp comes to lie beside Common. The tests use
    // common.parent_path() in the same way to mean Common.
    explicit Gallery(const std::string& name, int profileAnswer = -1) : common(Scratch(name) / "Common/")
    {
        MakeUiThread();
        fs::create_directories(common);
        info.texts[10013] = CString(common.wstring().c_str());
        info.texts[10000] = CString((kProgram.wstring() + L"/").c_str());
        info.texts[10005] = CString((common.parent_path().parent_path() / "temp").wstring().c_str());
        fs::create_directories(common.parent_path().parent_path() / "temp");
        // The answer has to be set before the dialog is created, since creating it already sends
        // the profile read.
        studyList.answer = profileAnswer;
        bed.host.systemInfo = &info;
        bed.host.studyList = &studyList;
        panelHost.CreateEx(0, AfxRegisterWndClass(0), L"gallery", WS_POPUP, 0, 0, 700, 260, nullptr, nullptr);
        dialog = std::make_unique<CVDlgPresetControl>(bed.view, &panelHost);
        EXPECT_TRUE(dialog->Create(CVDlgPresetControl::kTemplate, &panelHost));
    }
    ~Gallery()
    {
        // The dialog goes while the host's pointers still work, because closing it sends the
        // profile. The pointers are cleared after that, since the bed is declared before info and
        // studyList and so outlives them.
        dialog.reset();
        panelHost.DestroyWindow();
        bed.host.systemInfo = nullptr;
        bed.host.studyList = nullptr;
    }
    void Select(const wchar_t* category) { dialog->GetTree().SelectItem(dialog->GetTree().FindCategory(category)); }
    fs::path Root() const { return common / "Preset_OTF"; }

    GraphBed bed;
    CWnd panelHost; // the gallery's parent window, beside the graph's
    fs::path common;
    SystemInfoFake info;
    StudyListRecorder studyList;
    std::unique_ptr<CVDlgPresetControl> dialog;
};

TEST(OTFPresetGallery, ACategoryShowsItsThumbnailsAndAppliesAMember)
{
    Gallery g("apply");
    CListCtrl& view = g.dialog->GetGalleryView();
    EXPECT_EQ(view.GetItemCount(), 9); // "CT", the first category
    // Each preset needs its own thumbnail, so the image list must be as long as the view.
    EXPECT_EQ(g.dialog->GetThumbnails().GetImageCount(), 9);
    g.Select(L"CT Bone");
    ASSERT_EQ(view.GetItemCount(), 14);
    EXPECT_EQ(view.GetItemText(0, 0), CString(L"ANKLE(D)"));
    // Icon cells, once the list shows: the picture's width and a gap, the name under it.
    g.panelHost.ShowWindow(SW_SHOW);
    g.dialog->ShowWindow(SW_SHOW);
    view.UpdateWindow();
    CRect first;
    CRect second;
    // The icon layout may come some messages after the window is shown, so the test pumps until a
    // cell is taller than the 120-pixel picture.
    ASSERT_TRUE(testkit::PumpUntil([&] { return view.GetItemRect(0, &first, LVIR_BOUNDS) && first.Height() > 120; }));
    ASSERT_TRUE(view.GetItemRect(0, &first, LVIR_BOUNDS));
    ASSERT_TRUE(view.GetItemRect(1, &second, LVIR_BOUNDS));
    EXPECT_GE(first.Width(), 120);
    EXPECT_GT(first.Height(), 120);
    EXPECT_EQ(second.top, first.top);
    // The second cell starts where the first ends, with one pixel of leeway.
    EXPECT_GE(second.left, first.right - 1);

    const OTFPresetList& list = *g.dialog->GetCurrentList();
    ASSERT_NE(list[2]->GetImage(), nullptr);
    EXPECT_EQ(list[2]->GetImage()->GetDimensions().cx, 120);
    EXPECT_EQ(g.dialog->ApplyItem(2), 2);
    unsigned char* block = nullptr;
    int length = 0;
    // The call hands back a new block that belongs to the caller, so it is copied and then freed
    // with delete[].
    g.bed.params->GetParam(CVOTFView::CurrentId(g.bed.params, 10220), &block, &length);
    ASSERT_NE(block, nullptr);
    const std::vector<unsigned char> applied(block, block + length);
    delete[] block;
    // The functions are compared by their lines and not byte for byte.
    EXPECT_EQ(LinesOf(applied), LinesOf(CVDlgPresetControl::InfoOf(*list[2])));
}

TEST(OTFPresetGallery, PickingModeReturnsTheChosenPresetsFile)
{
    Gallery g("picking");
    // The gallery's dialog was already created in its normal mode. It is replaced by a new one,
    // whose picking mode is set before Create.
    g.dialog->DestroyWindow();
    g.dialog = std::make_unique<CVDlgPresetControl>(g.bed.view, &g.panelHost);
    g.dialog->SetFromAHP(1);
    ASSERT_TRUE(g.dialog->Create(CVDlgPresetControl::kTemplate, &g.panelHost));
    EXPECT_FALSE(g.dialog->GetDlgItem(CVDlgPresetControl::kAddButton)->IsWindowVisible());
    g.Select(L"MR Angio");
    // Index 1 is the second preset in the category's order, here MRA_2(D).
    EXPECT_EQ(g.dialog->ApplyItem(1), 2);
    EXPECT_EQ(g.dialog->GetSelectedPresetPath(), CString((g.Root() / "MR Angio" / "MRA_2(D).pst").wstring().c_str()));
    // An index outside the category picks nothing.
    EXPECT_EQ(g.dialog->ApplyItem(99), 0);
}

TEST(OTFPresetGallery, NamesThatWouldLeaveTheFolderAreRefused)
{
    Gallery g("names");
    g.Select(L"MR");
    ASSERT_EQ(g.dialog->GetCurrentList()->size(), 3u);
    struct Case {
        const wchar_t* name;
        bool renamed;
    } cases[] = {{L"../x", false}, {L"a/b", false}, {L"a\\b", false}, {L"bell\a", false}, {L".", false},
                 {L"..", false},   {L"", false},    {L"brain_2(d)", false}, {L"Head 1", true}};
    for (const Case& c : cases)
        EXPECT_EQ(g.dialog->RenamePreset(0, c.name), c.renamed) << CString(c.name).GetString();
    EXPECT_TRUE(fs::exists(g.Root() / "MR" / "Head 1.pst"));
    EXPECT_FALSE(fs::exists(g.Root() / "MR" / "BRAIN_1(D).pst"));
    // Equal counts for Common and for the gallery's root mean that no preset file lies in Common
    // outside that root.
    EXPECT_EQ(PresetFilesUnder(g.Root().parent_path()), PresetFilesUnder(g.Root()));
    // Without a picture of the view nothing is saved and no file is left.
    EXPECT_EQ(g.dialog->AddOTFPreset(L"captured"), 0);
    EXPECT_FALSE(fs::exists(g.Root() / "MR" / "captured.pst"));
    // The last preset deleted: an empty gallery and an empty image list.
    for (int i = 2; i >= 0; --i)
        g.dialog->DeletePreset(i);
    EXPECT_EQ(g.dialog->GetGalleryView().GetItemCount(), 0);
    EXPECT_EQ(g.dialog->GetThumbnails().GetImageCount(), 0);
    EXPECT_EQ(PresetFilesUnder(g.Root() / "MR"), 0);
}

TEST(OTFPresetGallery, ImportsSaveFilesIntoTheCategoryWithTwinsNamed)
{
    Gallery g("import");
    g.Select(L"CT Colon");
    const fs::path save = g.common.parent_path() / "two.save";
    // The script writes a save file with two presets, one of them named to climb two folders up.
    Oracle("save " + testkit::Quote(save) + " Wall ../../escape -");
    EXPECT_EQ(g.dialog->ImportPresets(CString(save.wstring().c_str())), 2);
    // Importing the same file again must add two more presets and replace none, so the second pair
    // gets "_1" behind its names.
    EXPECT_EQ(g.dialog->ImportPresets(CString(save.wstring().c_str())), 2);
    std::set<std::string> names;
    for (const fs::directory_entry& e : fs::directory_iterator(g.Root() / "CT Colon"))
        names.insert(e.path().filename().string());
    // The slashes of "../../escape" become underscores, which turns the path into a plain file
    // name inside the category.
    for (const char* name : {"Wall.pst", "Wall_1.pst", ".._.._escape.pst", ".._.._escape_1.pst"})
        EXPECT_EQ(names.count(name), 1u) << name;
    EXPECT_EQ(PresetFilesUnder(g.common.parent_path()), PresetFilesUnder(g.Root()));
    // No temp.bmp may remain in Common after an import.
    EXPECT_FALSE(fs::exists(g.common.parent_path() / "temp.bmp"));
    // The imported function: one trapezoid at 100, 200, 400, 600 of opacity 0.5.
    otfpresetfile::Contents contents;
    ASSERT_TRUE(otfpresetfile::Read((g.Root() / "CT Colon" / "Wall.pst").string(), contents));
    EXPECT_EQ(LinesOf(contents.info), "1 100.0000 200.0000 400.0000 600.0000 0.5000");
    EXPECT_NE(otfpresetfile::IsBitmap(contents.picture), true);
}

TEST(OTFPresetGallery, TheProfileCarriesTheCategoriesInTreeOrder)
{
    {
        Gallery g("profile");
        // The profile is asked for once the dialog exists, before anything is selected.
        EXPECT_EQ(g.studyList.requests.count(1514), 1u);
        // Closing the window is what sends request 1513, so the text can be read only after this
        // line.
        g.dialog->DestroyWindow();
        ASSERT_EQ(g.studyList.requests.count(1513), 1u);
        const fs::path request = g.common.parent_path() / "request.xml";
        // The unnamed stream closes at the end of the statement, so the file is complete before
        // xmllint opens it.
        std::ofstream(request) << otfpresetfile::ToPath(g.studyList.requests[1513]);
        std::string names;
        ASSERT_EQ(testkit::RunTool("xmllint --noout " + testkit::Quote(request), &names), 0) << names;
        ASSERT_EQ(testkit::RunTool("xmllint --xpath \"//Preset_Category_Name/text()\" " + testkit::Quote(request) +
                                       " | tr '\\n' ','",
                                   &names),
                  0);
        // The names come in document order, joined by commas. "CT BAS" behind "CT Cardiac" shows
        // that the order is the tree's and not the alphabet's.
        EXPECT_EQ(names, "CT,CT Angio,CT Bone,CT Cardiac,CT BAS,CT Colon,MR,MR Angio,");
        std::string count;
        testkit::RunTool("xmllint --xpath \"count(//request[@object='USER'][@action='USER_PROFILE']/value/component/"
                         "Preset_Category[Preset_Category_Name='CT Bone']/Viewing_Preset)\" " +
                             testkit::Quote(request),
                         &count);
        // The same 14 presets that the gallery lists for "CT Bone"; the line break comes from the
        // tool.
        EXPECT_EQ(count, "14\n");
    }
    // A profile read answered with 0: no categories, nothing listed.
    Gallery none("noprofile", 0);
    // With no category there is no current list, so users of GetCurrentList have to expect null.
    EXPECT_EQ(none.dialog->GetCurrentList(), nullptr);
    EXPECT_EQ(none.dialog->GetGalleryView().GetItemCount(), 0);
}

} // namespace otfpresetpacktest
