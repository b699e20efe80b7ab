// The view's hand-made image order, its kept sets, the shared file names and the JPEG density
// patch; and the small command handlers of selection, sorting, study notices, previews, the
// monitor cine held over a drag and the upload of new captures.
#include "view2d/tests/StudyFixture.h"
#include "view2d/tests/TestHost.h"
#include "api/host/ObjectIds.h"
#include "api/framework/VParamIDGen.h"
#include "api/framework/tests/TestLookups.h"
#include "api/host/IVDataManipulator.h"
#include "api/host/IVLayoutManager.h"
#include "api/host/IVUlvant.h"
#include "api/host/IXCaptureManager.h"
#include "api/framework/IVScoutManager.h"
#include "api/host/IVSimpleViewManager.h"
#include "api/instance/VDataInstanceInfo.h"
#include "api/study/VDataSeriesInfo.h"
#include "api/render3d/VDataUnit.h"
#include "base/StringList.h"
#include "testkit/TestKit.h"
#include "view2d/V2DParam.h"
#include "view2d/V2DParamSet.h"
#include "view2d/V2DView.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <vector>

namespace imageordertest {

namespace fs = std::filesystem;

// The string lists of the data manipulator, owned as it owns them.
class KeptLists : public IVDataManipulator {
public:
    int StepLoadingProgress() override { return 0; }
    // Uses find and not the index operator, which would add an empty entry and spoil the check
    // that nothing was kept.
    CStringList* GetStringList(CString name) override
    {
        const auto found = lists.find(name);
        return found != lists.end() ? found->second.get() : nullptr;
    }
    // Takes ownership: the list must be a heap object that nobody else deletes. A list already
    // stored under the name is destroyed here.
    int SetStringList(CString name, CStringList* list) override
    {
        lists[name].reset(list);
        return 1;
    }
    // Destroys the list as well, so a pointer obtained from GetStringList must not be used
    // afterwards. An unknown name is no error.
    int RemoveStringList(CString name) override
    {
        lists.erase(name);
        return 1;
    }
    std::map<CString, std::unique_ptr<CStringList>> lists;
};

// The previews the view asks for, in order: "simple" with the series and image, "fusion" with
// the series and the key.
class Previews : public IVSimpleViewManager {
public:
    int ShowSimpleView(CVDataStudyInfo* study, int series, int image) override
    {
        shown.push_back(L"simple " + std::to_wstring(series) + L" " + std::to_wstring(image));
        studies.push_back(study);
        return 2;
    }
    CVDlgSimpleView* GetSimpleViewDlg() override { return dialog; }
    int ShowFusionView(CVDataStudyInfo* study, int series, CString key) override
    {
        shown.push_back(L"fusion " + std::to_wstring(series) + L" " + std::wstring(static_cast<LPCWSTR>(key)));
        studies.push_back(study);
        return 2;
    }
    std::vector<std::wstring> shown;
    std::vector<CVDataStudyInfo*> studies;
    // A marker that is not null, not a real dialog. It is only compared, to see that the pointer
    // handed to the scout manager is the one this object gave out, and must not be dereferenced.
    CVDlgSimpleView* dialog = reinterpret_cast<CVDlgSimpleView*>(this);
};

// Keeps the dialogs handed over, so a test can see that the preview's own dialog reached the scout
// manager.
class Navigators : public IVScoutManager {
public:
    int RegisterScoutLineText(CString, CVDataInstanceInfo*) override { return 0; }
    int SetNavigatorDialog(CVDlgSimpleView* dialog) override
    {
        handed.push_back(dialog);
        return 2;
    }
    std::vector<CVDlgSimpleView*> handed;
};

class KeyedStudy : public plimsortest::Study {
public:
    explicit KeyedStudy(const wchar_t* key) { Record().SetStudyKey(key); }
};

// Runs the commands on a real data unit over one CT series and reads the result back as a list of
// instance keys. Show must come first, as it builds the study and links it to the host; a test may
// build a view earlier to check the case without data. TearDown undoes the links and may be called
// in mid-test before another Show.
class ImageOrder : public ::testing::Test {
protected:
    // Builds the study, its series and the data unit, links them to the host and adds one valid
    // parameter image per instance. The images are appended, so a second call needs TearDown first
    // or the set would hold more images than the unit.
    void Show(int images, const wchar_t* studyKey = L"ST1", const wchar_t* instanceKeys = L"K")
    {
        unit.reset(); // the unit refers to the study it replaces
        study = std::make_unique<KeyedStudy>(studyKey);
        study->CreateSeries(SeriesNode(images, instanceKeys), 0, 0, 0, 0);
        unit = std::make_unique<CVDataUnit>(study.get(), CString(L"7.1"), CString(), 1, 1, -1);
        // A mismatch leaves only this helper, before anything is linked to the host; the calling
        // test itself goes on.
        ASSERT_EQ(unit->GetNumOfInstance(), images);
        host.relations.SetParamSet(1, &set, 0);
        host.relations.data = unit.get();
        host.objects[corbant::kViewerDataManipulator] = static_cast<IVDataManipulator*>(&kept);
        for (int i = 0; i < images; ++i) {
            auto* image = new CV2DParam(i);
            int valid = 1;
            image->SetParam(CVParamIDGen::GenID(L"2D", 0, 10400, 0), &valid, nullptr);
            set.AppendImage(image);
        }
    }
    // The series of MakeStudy's form, for a study of the test's own class.
    static IXMLDOMNodePtr SeriesNode(int images, const wchar_t* instanceKeys)
    {
        // The pieces are joined without escaping, so keys must not contain XML markup characters.
        // The slash, backslash and dots used by the file name test are harmless to the parser.
        std::wstring xml = L"<series><series_instance_uid>7.1</series_instance_uid><modality>CT</modality>"
                           L"<series_key>S7</series_key>";
        // Instance 2 with the prefix K gets the UID 7.1.2, the key K2 and the image number 3: keys
        // count from 0, image numbers from 1.
        for (int i = 0; i < images; ++i)
            xml += L"<instance><sop_instance_uid>7.1." + std::to_wstring(i) + L"</sop_instance_uid><instance_key>" +
                   std::wstring(instanceKeys) + std::to_wstring(i) + L"</instance_key><image_no>" +
                   std::to_wstring(i + 1) +
                   L"</image_no><image_info>1|4|3|1|16|12|2|0|1|1\\1</image_info>"
                   L"<frame_info>1</frame_info></instance>";
        xml += L"</series>";
        IXMLDOMDocumentPtr document = CreateEmptyXMLDocument(FALSE);
        document->loadXML(CString(xml.c_str()));
        return document->GetdocumentElement();
    }
    // Empties the set and clears the host's pointers while the study and unit still exist. It can
    // run twice, since one test calls it before each of its cases and the framework calls it again
    // at the end.
    void TearDown() override
    {
        set.RemoveAllComponent();
        host.relations.parameter = nullptr;
        host.relations.data = nullptr;
    }
    void Select(std::initializer_list<int> indices)
    {
        for (int i : indices) {
            int on = 1;
            set.SetParam(CVParamIDGen::GenID(CString(), 0, 10401, i), &on, nullptr);
        }
    }
    void Unselect(std::initializer_list<int> indices)
    {
        for (int i : indices) {
            int off = 0;
            set.SetParam(CVParamIDGen::GenID(CString(), 0, 10401, i), &off, nullptr);
        }
    }
    // Returns -1 when the set gives no answer, so a missing flag is not taken for an unselected
    // image.
    int Selected(int i)
    {
        int on = -1;
        set.GetParam(CVParamIDGen::GenID(CString(), 0, 10401, i), &on, nullptr);
        return on;
    }
    // The instance keys of the data unit in its order.
    std::vector<std::wstring> Order()
    {
        std::vector<std::wstring> keys;
        for (int i = 0; i < unit->GetNumOfInstance(); ++i)
            keys.emplace_back(
                static_cast<LPCWSTR>(unit->GetInstanceInfo(static_cast<unsigned int>(i))->GetInstanceKey()));
        return keys;
    }
    // Asking the first instance is enough, because the unit holds a single series.
    int SeriesMarked() { return unit->GetInstanceInfo(0)->GetParentSeries()->IsOrdinalUpdated(); }

    ScopedLookups lookups;
    plimsortest::Host host;
    std::unique_ptr<KeyedStudy> study;
    // Declared after the study it refers to, so it is destroyed before it.
    std::unique_ptr<CVDataUnit> unit;
    CV2DParamSet set{0};
    KeptLists kept;
};

} // namespace imageordertest

using imageordertest::ImageOrder;

// Command 134 moves the selected images to the front and 144 to the end. Both the moved images and
// the rest keep their order among themselves.
TEST_F(ImageOrder, SelectedImagesGoFirstOrLast)
{
    Show(6);
    CV2DView view(0);
    EXPECT_EQ(view.CmdExcute(134), 2);
    EXPECT_EQ(Order(), (std::vector<std::wstring>{L"K0", L"K1", L"K2", L"K3", L"K4", L"K5"}));
    EXPECT_EQ(SeriesMarked(), 0) << "nothing selected marks no series";
    // The sort type becomes 11 even though nothing was selected and the order did not change.
    EXPECT_EQ(unit->GetDataSortType(), 11);

    Select({2, 4});
    view.CmdExcute(134);
    EXPECT_EQ(Order(), (std::vector<std::wstring>{L"K2", L"K4", L"K0", L"K1", L"K3", L"K5"}));
    // Positions 0 and 1 are where the two moved images now stand; their selection must not have
    // travelled with them.
    EXPECT_EQ(Selected(0), 0);
    EXPECT_EQ(Selected(1), 0) << "the flags are cleared";
    EXPECT_EQ(SeriesMarked(), 1);
    // Ordinals follow the new order and count from 1, so position 5 carries 6.
    EXPECT_EQ(unit->GetInstanceInfo(5)->Identity().GetOrdinal(), 6);

    // Selection goes by position, not by key: position 0 now holds K2, which is why K2 ends up
    // last.
    Select({0});
    view.CmdExcute(144);
    EXPECT_EQ(Order(), (std::vector<std::wstring>{L"K4", L"K0", L"K1", L"K3", L"K5", L"K2"}));
}

// Command 148 stores the selected images' keys with the data manipulator, and 149 puts those
// images in front of the one in the popup cell, then drops the list.
TEST_F(ImageOrder, KeptImagesMoveToThePopupCell)
{
    Show(6);
    CV2DView view(0);
    EXPECT_EQ(view.Commands().KeptSetKey(), CString(L"7_7.1"));
    view.CmdExcute(148);
    EXPECT_TRUE(kept.lists.empty()) << "nothing selected keeps nothing";
    Select({3, 5});
    view.CmdExcute(148);
    ASSERT_NE(kept.GetKeyList(L"7_7.1"), nullptr);
    EXPECT_EQ(kept.GetKeyList(L"7_7.1")->GetCount(), 2);
    view.CmdExcute(148);
    EXPECT_EQ(kept.GetKeyList(L"7_7.1")->GetCount(), 2) << "a selection still there replaces the list";

    // Cell 0 shows K0, so K3 and K5 land before it, at the very front.
    view.SetPopupComponentID(0);
    EXPECT_EQ(view.CmdExcute(149), 2);
    EXPECT_EQ(Order(), (std::vector<std::wstring>{L"K3", L"K5", L"K0", L"K1", L"K2", L"K4"}));
    EXPECT_EQ(kept.GetKeyList(L"7_7.1"), nullptr) << "the kept list is removed";
    EXPECT_EQ(SeriesMarked(), 1);

    // Storing a selection does not clear it, so the old flags are removed by hand. Position 0 now
    // holds K3, which is the one image kept next.
    Unselect({3, 5});
    Select({0});
    view.CmdExcute(148);
    // The order before the move is K3, K5, K0, K1, K2, K4, so cell 4 shows K2. K3 is taken out and
    // put back directly in front of K2, giving K5, K0, K1, K3, K2, K4.
    view.SetPopupComponentID(4);
    view.CmdExcute(149);
    EXPECT_EQ(Order(), (std::vector<std::wstring>{L"K5", L"K0", L"K1", L"K3", L"K2", L"K4"}));
    EXPECT_EQ(view.CmdExcute(149), 2) << "no list: nothing happens";
}

// The keys become parts of a file name. A study or instance key with a slash, a backslash or two
// dots could lead out of the folder, and the answer is then an empty path.
TEST_F(ImageOrder, SharedFileNamesStayInTheTemporaryFolder)
{
    const struct {
        const wchar_t* studyKey;
        const wchar_t* instanceKeys;
        bool named;
    } cases[] = {{L"ST1", L"K", true},
                 {L"..", L"K", false},
                 {L"ST1", L"a/b", false},
                 {L"a\\b", L"K", false},
                 {L"ST1", L"x..y", false}};
    for (const auto& c : cases) {
        // Show appends to the set, so the images and links of the previous case must go first.
        TearDown();
        Show(2, c.studyKey, c.instanceKeys);
        CV2DView view(0);
        const CString path = view.Commands().SharedImagePath(1);
        EXPECT_EQ(!path.IsEmpty(), c.named) << static_cast<LPCWSTR>(path);
        if (c.named) {
            // The name joins the study, series and instance keys; index 1 gives K1. The 13
            // characters compared are the whole file name, and the folder before it is left open.
            EXPECT_EQ(path.Right(13), CString(L"ST1_S7_K1.jpg"));
        }
    }
    CV2DView view(0);
    EXPECT_EQ(view.ShareImage(), 0) << "no server information: sharing is off";
}

TEST_F(ImageOrder, ViewHandlersSelectSortAndSendNotices)
{
    Show(6);
    CV2DView view(0);
    // Two by two cells make a page of four. Starting at image 4 of six, the page covers images 4
    // and 5 and leaves two cells empty, so 105 must select those two and leave image 3 alone.
    int layout[2] = {2, 2};
    set.SetParam(CVParamIDGen::GenID(L"2D", 0, 10000, -1), layout, nullptr);
    int start = 4;
    set.SetParam(CVParamIDGen::GenID(L"2D", 0, 10419, -1), &start, nullptr);
    view.CmdExcute(105);
    EXPECT_EQ(Selected(3), 0);
    EXPECT_EQ(Selected(4), 1);
    EXPECT_EQ(Selected(5), 1);

    // Two sort commands in a row show that the type follows the latest one: 13 after 360, then 5
    // after 139.
    view.CmdExcute(360);
    EXPECT_EQ(unit->GetDataSortType(), 13);
    view.CmdExcute(139);
    EXPECT_EQ(unit->GetDataSortType(), 5);
    EXPECT_EQ(SeriesMarked(), 1);

    host.studyList.sent.clear();
    host.studyList.textMessages = {1799, 1969};
    view.CmdExcute(403);
    view.CmdExcute(406);
    EXPECT_EQ(host.studyList.sent, (std::vector<UINT>{1799, 1969}));
    // The notice of 403 joins the study key and the status 192 with a bar; that of 406 is the key
    // alone.
    EXPECT_EQ(host.studyList.texts, (std::vector<CString>{L"ST1|192", L"ST1"}));
}

// Makes a small JPEG with cjpeg, patches its density in memory and lets identify read the file
// back, so both tools must be installed where the test runs.
TEST(JpegDensity, DensitiesReachTheFileAsPixelsPerInch)
{
    namespace fs = std::filesystem;
    const fs::path folder = fs::path(PELIDOR_TEST_TMP) / "density";
    fs::create_directories(folder);
    {
        std::ofstream ppm(folder / "in.ppm", std::ios::binary);
        // A plain grey picture of 8 by 8 pixels at three bytes each, 192 bytes of data; its
        // content does not matter, only the header cjpeg writes.
        ppm << "P6\n8 8\n255\n" << std::string(8 * 8 * 3, '\x80');
    }
    ASSERT_EQ(testkit::RunTool("cjpeg -outfile " + testkit::Quote(folder / "in.jpg") + " " +
                               testkit::Quote(folder / "in.ppm")),
              0);
    std::ifstream in(folder / "in.jpg", std::ios::binary);
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Guarantees the bytes that the cases below change or count on.
    ASSERT_GT(bytes.size(), 20u);
    // Different values for the two directions, so that swapping them would show in the output of
    // identify.
    EXPECT_EQ(CV2DView::SetJpegDensity(bytes.data(), static_cast<int>(bytes.size()), 300, 150), 1);
    std::ofstream(folder / "out.jpg", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    std::string identified;
    testkit::RunTool("identify -format '%x %y %U' " + testkit::Quote(folder / "out.jpg"), &identified);
    EXPECT_EQ(identified, "300 150 PixelsPerInch");

    // The marker FF E1 opens an Exif segment instead of a JFIF one. Such a file is accepted with 1
    // but must stay unchanged byte for byte.
    std::vector<unsigned char> exif = {0xFF, 0xD8, 0xFF, 0xE1, 0, 16, 'E', 'x', 'i', 'f', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    const std::vector<unsigned char> before = exif;
    EXPECT_EQ(CV2DView::SetJpegDensity(exif.data(), 20, 300, 300), 1);
    EXPECT_EQ(exif, before);
    std::vector<unsigned char> other = bytes;
    // Byte 6 is the J of the JFIF identifier, after two bytes each for the start marker, the
    // segment marker and the length. Without it the header is refused.
    other[6] = 'X';
    EXPECT_EQ(CV2DView::SetJpegDensity(other.data(), 20, 300, 300), 0);
    // The start marker takes 2 bytes and a JFIF segment without a thumbnail 18, so 20 is the
    // smallest complete header and 19 must be refused.
    EXPECT_EQ(CV2DView::SetJpegDensity(bytes.data(), 19, 300, 300), 0);
    EXPECT_EQ(CV2DView::SetJpegDensity(nullptr, 100, 300, 300), 0);
}

// Command 130 previews the study, and 401 the series of the last selected image.
TEST_F(ImageOrder, PreviewsShowTheStudyOrTheLastSelectedImagesSeries)
{
    // Both objects live on the stack while the host keeps plain pointers to them, so the entries
    // are erased before the test ends.
    imageordertest::Previews previews;
    imageordertest::Navigators scouts;
    host.objects[corbant::kViewerSimpleViewManager] = static_cast<IVSimpleViewManager*>(&previews);
    host.objects[corbant::kViewerScoutManager] = static_cast<IVScoutManager*>(&scouts);
    // Created before Show, so the view has to look up its data when a command runs and not keep
    // what it found at construction.
    CV2DView view(0);
    // Without a data unit neither preview opens.
    view.CmdExcute(130);
    view.CmdExcute(401);
    EXPECT_TRUE(previews.shown.empty());
    EXPECT_TRUE(scouts.handed.empty());
    Show(5);
    view.CmdExcute(130);
    ASSERT_EQ(previews.shown, std::vector<std::wstring>{L"simple 0 0"});
    EXPECT_EQ(previews.studies.back(), study.get());
    // The scout manager feeds the dialog the images being read.
    EXPECT_EQ(scouts.handed, std::vector<CVDlgSimpleView*>{previews.dialog});
    // No image selected: no series to preview.
    view.CmdExcute(401);
    EXPECT_EQ(previews.shown.size(), 1u);
    // Last means the highest index: K3 while images 1 and 3 are selected, then K1 once 3 is taken
    // out.
    Select({1, 3});
    view.CmdExcute(401);
    EXPECT_EQ(previews.shown.back(), L"fusion 0 K3");
    Unselect({3});
    view.CmdExcute(401);
    EXPECT_EQ(previews.shown.back(), L"fusion 0 K1");
    host.objects.erase(corbant::kViewerSimpleViewManager);
    host.objects.erase(corbant::kViewerScoutManager);
}

namespace imageordertest {

// A preview whose shown state and cursor test the test sets; every update written down.
class FusionPreview : public IVSimpleViewManager {
public:
    int IsFusionViewShown() override { return shown; }
    int IsPointInFusionView(int, int) override { return inside; }
    // Writes an update as series, key and flag, so "0 K2 2" is series 0, instance K2 and flag 2.
    int SetFusionStudy(CVDataStudyInfo* study, int series, CString key, int flag) override
    {
        updates.push_back(std::to_wstring(series) + L" " + std::wstring(static_cast<LPCWSTR>(key)) + L" " +
                          std::to_wstring(flag));
        studies.push_back(study);
        return 2;
    }
    int shown = 0;
    int inside = 0;
    std::vector<std::wstring> updates;
    std::vector<CVDataStudyInfo*> studies;
};

// A monitor cine that plays until held, as the frame's is read once paused.
class CineLayout : public IVLayoutManager {
public:
    int DoCommand(UINT, void*, void*, void*) override { return 0; }
    // Answers 0 while the cine is held, although it will go on afterwards. A view that asked this
    // at the end of a drag would never let go, so it has to remember its own hold.
    int IsMonitorCinePlaying(CVView*) override { return playing && !held ? 1 : 0; }
    // A nonzero flag holds the cine and 0 lets it go. Calls are logged even if they change
    // nothing, so a needless release is noticed.
    void SuspendMonitorCine(CVView*, int flag) override
    {
        holds.push_back(flag);
        held = flag != 0;
    }
    bool playing = false;
    bool held = false;
    std::vector<int> holds;
};

// Supplies nothing but the number of captures, which the upload takes as the end of the range.
class CaptureSetFake : public IXCaptureSet {
public:
    CString GetName() override { return L"7"; }
    int AddImage(CString, CDcmObject*, const _CAPTURE_IMAGE_HEADER&, const unsigned char*) override { return 0; }
    int GetImageCount() override { return count; }
    int count = 0;
};

// The study's captures, one file name per index ("c<index>"); `missing` leaves one out.
class CaptureManagerFake : public IXCaptureManager {
public:
    bool IsAcceptableFunction(const CString&) override { return true; }
    IXCaptureSet* GetSet(CString name) override { return hasSet && name == uid ? &set : nullptr; }
    // Both ends of the range are included. Another study gives an empty list, and a missing file
    // makes the list shorter than the range, with no other sign of the gap.
    std::vector<CString> GetCaptureFiles(CString study, int first, int last) override
    {
        asked.push_back({first, last});
        std::vector<CString> files;
        for (int i = first; study == uid && i <= last; ++i)
            if (i != missing)
                files.push_back(CString(L"c") + CString(std::to_wstring(i).c_str()));
        return files;
    }
    CString uid;
    bool hasSet = true;
    int missing = -1;
    CaptureSetFake set;
    std::vector<std::pair<int, int>> asked;
};

class UploadAgentFake : public IVUlvant {
public:
    int StoreFiles(const std::vector<CString>&) override { return 0; }
    // Notes the names, joined by commas, before answering, so a refused upload is logged too.
    int UploadFiles(const std::vector<CString>& files) override
    {
        std::wstring names;
        for (const CString& file : files)
            names += (names.empty() ? L"" : L",") + std::wstring(static_cast<LPCWSTR>(file));
        uploads.push_back(names);
        return answer;
    }
    int answer = 1;
    std::vector<std::wstring> uploads;
};

} // namespace imageordertest

// The preview has to be shown and the cursor has to be over it; either one alone updates nothing.
TEST_F(ImageOrder, ADragEndingOverTheShownPreviewUpdatesItWithTheLastSelectedImage)
{
    imageordertest::FusionPreview previews;
    host.objects[corbant::kViewerSimpleViewManager] = static_cast<IVSimpleViewManager*>(&previews);
    CV2DView view(0);
    Show(4);
    // Image 2 is the last selected, so the update must name K2 and not K0.
    Select({0, 2});
    POINT point{5, 5};
    const struct {
        int shown;
        int inside;
        size_t updates;
    } cases[] = {{0, 1, 0}, {1, 0, 0}, {1, 1, 1}};
    for (const auto& c : cases) {
        previews.shown = c.shown;
        previews.inside = c.inside;
        previews.updates.clear();
        view.Mouse().EndDragging(MK_LBUTTON, &point);
        EXPECT_EQ(previews.updates.size(), c.updates) << c.shown << c.inside;
    }
    ASSERT_EQ(previews.updates, std::vector<std::wstring>{L"0 K2 2"});
    EXPECT_EQ(previews.studies.back(), study.get());
    // No selected image: nothing to update.
    Unselect({0, 2});
    previews.updates.clear();
    view.Mouse().EndDragging(MK_LBUTTON, &point);
    EXPECT_TRUE(previews.updates.empty());
    host.objects.erase(corbant::kViewerSimpleViewManager);
}

// The hold must be released exactly once, however the drag ends: by the button, by losing the
// mouse or by closing the view.
TEST_F(ImageOrder, AHeldMonitorCineIsLetGoWhenTheDragEndsThoughItNoLongerCountsAsPlaying)
{
    imageordertest::CineLayout layout;
    host.objects[corbant::kViewerLayoutManager] = static_cast<IVLayoutManager*>(&layout);
    CV2DView view(0);
    Show(2);
    POINT point{5, 5};
    // With no cine playing, a whole drag must neither hold nor release anything.
    view.Mouse().StartDragging(MK_LBUTTON, &point);
    view.Mouse().EndDragging(MK_LBUTTON, &point);
    EXPECT_TRUE(layout.holds.empty()) << "no cine plays";
    layout.playing = true;
    view.Mouse().StartDragging(MK_LBUTTON, &point);
    EXPECT_EQ(layout.holds, std::vector<int>{1});
    view.Mouse().EndDragging(MK_LBUTTON, &point);
    // The layout reports the cine as not playing during the hold, yet the release, logged as 0,
    // has to come.
    EXPECT_EQ(layout.holds, (std::vector<int>{1, 0}));
    // A second release has nothing to let go.
    view.Mouse().EndDragging(MK_LBUTTON, &point);
    EXPECT_EQ(layout.holds.size(), 2u);
    // Another window took the mouse during the drag: let go then, not again at a late release.
    view.Mouse().StartDragging(MK_LBUTTON, &point);
    view.Mouse().CaptureLost();
    EXPECT_EQ(layout.holds, (std::vector<int>{1, 0, 1, 0}));
    // The hold was given back when the mouse was lost, so a repeated loss and a late button
    // release both find nothing to do.
    view.Mouse().CaptureLost();
    view.Mouse().EndDragging(MK_LBUTTON, &point);
    EXPECT_EQ(layout.holds.size(), 4u);
    {
        // The inner block ends the view's life with the drag still open, so its destruction has to
        // release the hold.
        CV2DView closing(0);
        closing.Mouse().StartDragging(MK_LBUTTON, &point);
    }
    EXPECT_EQ(layout.holds, (std::vector<int>{1, 0, 1, 0, 1, 0})) << "a view closed during its drag lets go";
    host.objects.erase(corbant::kViewerLayoutManager);
}

// The first argument is the number of captures known before, and the range to upload runs from
// there to the last one. It is sent as a whole or not at all.
TEST_F(ImageOrder, NewCapturesAreListedAndUploadedOnlyWhenEveryFileIsThere)
{
    imageordertest::CaptureManagerFake captures;
    imageordertest::UploadAgentFake agent;
    host.objects[corbant::kGlobalCaptureManager] = static_cast<IXCaptureManager*>(&captures);
    host.objects[corbant::kViewerUploadAgent] = static_cast<IVUlvant*>(&agent);
    CV2DView view(0);
    using Op = V2DOperation;
    EXPECT_EQ(view.RunOperation(Op::UploadCaptures, 0, 0), 0) << "no study";
    Show(3);
    // The fake answers for this study UID alone, so it is taken from the view and not written out
    // here.
    captures.uid = view.GetViewStudy()->GetStudyUID();
    ASSERT_FALSE(captures.uid.IsEmpty());
    // Five captures have the indexes 0 to 4. Starting at 2, the view asks for 2 to 4 and uploads
    // c2, c3 and c4.
    captures.set.count = 5;
    EXPECT_EQ(view.RunOperation(Op::UploadCaptures, 2, 0), 2);
    EXPECT_EQ(agent.uploads, std::vector<std::wstring>{L"c2,c3,c4"});
    EXPECT_EQ(captures.asked.back(), (std::pair<int, int>{2, 4}));
    // The start equals the count, so the range is empty.
    EXPECT_EQ(view.RunOperation(Op::UploadCaptures, 5, 0), 0) << "nothing new";
    agent.answer = 0;
    EXPECT_EQ(view.RunOperation(Op::UploadCaptures, 4, 0), 0) << "a refused upload";
    agent.answer = 1;
    // Three files are asked for but two come back, c2 and c4. The view has to notice the short
    // list and must not call the agent at all.
    captures.missing = 3;
    agent.uploads.clear();
    EXPECT_EQ(view.RunOperation(Op::UploadCaptures, 2, 0), 0) << "a capture without its file";
    EXPECT_TRUE(agent.uploads.empty());
    captures.missing = -1;
    // Restores the files first, so that the lack of a capture set is the only reason left for the
    // refusal.
    captures.hasSet = false;
    EXPECT_EQ(view.RunOperation(Op::UploadCaptures, 0, 0), 0) << "no capture set";
    // 350 whose image makes no capture (it has no pixels here) uploads nothing.
    captures.hasSet = true;
    view.CmdExcute(350);
    EXPECT_TRUE(agent.uploads.empty());
    // The host holds plain pointers to the two local fakes, so they are taken out before the fakes
    // go.
    host.objects.erase(corbant::kGlobalCaptureManager);
    host.objects.erase(corbant::kViewerUploadAgent);
}
