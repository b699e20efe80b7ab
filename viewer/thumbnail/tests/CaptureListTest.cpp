// The capture list over a capture set of secondary-capture files made at test time: paging as
// captures arrive, control, shift and right clicks, the save formats greyed by frame count,
// and deletes that leave the selection empty, as one table of steps; the exports of one
// capture and of several through "Convert" run offscreen, checked by identify, cmp, dcmdump.
#include "viewer/thumbnail/tests/ThumbnailTestHost.h"

#include "viewer/loading/tests/ViewerTestHost.h"

#include "Ylvane/XMsgBox.h"
#include "api/host/IXCaptureManager.h"
#include "api/host/tests/InfoFromServerFake.h"
#include "api/host/XmlHelpers.h"
#include "api/framework/IWindowSystem.h"
#include "api/framework/UiWindowSystem.h"
#include "api/study/VDataStudyInfo.h"
#include "base/CodePage.h"
#include "ui/Bitmap.h"
#include "ui/ComboBox.h"
#include "ui/FileDialog.h"
#include "ui/ImageList.h"
#include "ui/Menu.h"
#include "ui/UiThread.h"
#include "ui/WinApp.h"
#include "ui/WinStyles.h"
#include "viewer/module/ViewerMLSupport.h"
#include "viewer/loading/VDataManager.h"
#include "viewer/thumbnail/VThumbnaillist4Capture.h"
#include "viewer/workflow/VDlgDCMConvert.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

namespace capturelisttest {

// Captures of the "Presentation" set: a file, a frame count and a 100 x 100 picture each.
class CaptureSet : public IXCaptureSet {
public:
    // The image list, `frames` and `files` run in parallel: index i means the same capture in
    // each. Add and RemoveCapture keep them in step, so a test may change a value such as
    // `frames[3]` directly but must not change the length of one alone.
    CaptureSet() { images.Create(100, 100, ILC_COLOR32, 0, 4); }
    CString GetName() override { return L"Presentation"; }
    // Takes no capture in and returns 0. Captures enter this set through Add.
    int AddImage(CString, CDcmObject*, const _CAPTURE_IMAGE_HEADER&, const unsigned char*) override { return 0; }
    int GetCount() override { return static_cast<int>(frames.size()); }
    // The argument is ignored: whatever is asked for, the answer is the one list of 100 x 100
    // pictures.
    CImageList* GetImageList(int) override { return &images; }
    // `at` throws on an index past the end, so a list that kept a stale index after a delete stops
    // the test instead of reading a wrong path.
    CString GetFilePath(int index) override { return files.at(static_cast<size_t>(index)); }
    int GetFrameCount(int index) override { return frames.at(static_cast<size_t>(index)); }
    // Erases one capture from the three parallel lists, so each later one moves down by one. The
    // index is not checked and must be valid. `removed` keeps the index as it stood at the time of
    // the call, which lets a test check the order of several removals.
    int RemoveCapture(int index) override
    {
        removed.push_back(index);
        frames.erase(frames.begin() + index);
        files.erase(files.begin() + index);
        images.Remove(index);
        return 1;
    }
    void RemoveAll() override
    {
        // Works from the last capture down, so no remaining one changes its index. Going through
        // RemoveCapture means these removals are recorded too: three captures add 2, 1, 0 to
        // `removed`.
        while (!frames.empty())
            RemoveCapture(static_cast<int>(frames.size()) - 1);
    }
    // Appends a capture at index GetCount(). The same file may be added more than once, as the
    // tests do, because captures are told apart by index and not by path.
    void Add(const CString& file, int frameCount)
    {
        // The count so far is added to the colour, so the pictures differ slightly: capture 0 gets
        // 0x00406080, capture 3 gets 0x00406083.
        std::vector<unsigned int> pixels(100 * 100, 0x00406080u + static_cast<unsigned>(frames.size()));
        CBitmap bitmap;
        bitmap.CreateBitmap(100, 100, 1, 32, pixels.data());
        images.Add(&bitmap, nullptr);
        frames.push_back(frameCount);
        files.push_back(file);
    }

    CImageList images;
    std::vector<int> frames;
    std::vector<CString> files;
    std::vector<int> removed;
};

class CaptureManager : public IXCaptureManager {
public:
    bool IsAcceptableFunction(const CString&) override { return true; }
    // Any other name gives null. The pointer leads into this manager, which therefore has to
    // outlive the list that looks the set up.
    IXCaptureSet* GetSet(CString name) override { return name == L"Presentation" ? &set : nullptr; }
    CaptureSet set;
};

// Runs several rounds because a message handled in one may post another. The number is fixed, so
// this returns even when messages keep coming.
void Pump()
{
    for (int i = 0; i < 5; ++i)
        AfxPumpPendingMessages();
}

// Owns the bar window and the list in it for one test. The constructor makes the parent first and
// the destructor takes the child down first, so the list has a living parent for as long as it has
// a window.
struct Shown {
    CWnd parent;
    CVThumbnaillist4Capture list;
    Shown()
    {
        parent.CreateEx(0, AfxRegisterWndClass(0), L"bar", WS_POPUP | WS_VISIBLE, 0, 0, 1000, 110, nullptr, nullptr);
        // Has to be the name CaptureManager::GetSet answers to, or the lookup yields null and the
        // list has no captures.
        list.m_strCaptureSetName = L"Presentation";
        list.SetOrientation(0);
        // The bar is 1000 pixels wide and a picture 100, which is where the page size of 10 in the
        // first step comes from.
        list.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 1000, 110), &parent, 2004);
    }
    ~Shown()
    {
        list.DestroyWindow();
        parent.DestroyWindow();
    }
    // The set sends no notice when captures come or go, so a step that changes it calls this to
    // let the list catch up. UpdateWindow paints at once, before the checks read the list's state.
    void Paint()
    {
        list.Invalidate();
        list.UpdateWindow();
        Pump();
    }
    // Sends a mouse message to the middle of a capture: its position plus (50, 50), half of a 100
    // x 100 picture. The capture should be on the page in view, since the position is a point in
    // the window. Control and shift travel in `flags`, so the real keyboard plays no part.
    void Click(UINT message, UINT flags, int index)
    {
        // A negative index stands for no capture and picks a point five pixels in from the bar's
        // right and bottom edges.
        const CPoint at = index >= 0 ? list.GetItemPosition(index) + CPoint(50, 50) : CPoint(995, 105);
        list.SendMessage(message, flags, MAKELPARAM(at.x, at.y));
        Pump();
    }
};

// Whether the command of the context menu's popup at position is greyed.
bool Greyed(CMenu& menu, int popup, UINT command)
{
    CMenu* sub = menu.GetSubMenu(popup);
    // A popup that is missing reads as not greyed. The menu state is a set of bits, hence the mask
    // instead of a comparison.
    return sub != nullptr && (sub->GetMenuState(command, MF_BYCOMMAND) & MF_GRAYED) != 0;
}

} // namespace capturelisttest

TEST(CaptureList, TableOfSteps)
{
    using namespace capturelisttest;
    using thumbnailhost::Host;
    using Cmd = CVThumbnaillist4Capture;
    ASSERT_TRUE(MakeUiThread());
    Host host;
    ASSERT_TRUE(host.Started());
    const thumbnailhost::fs::path file = thumbnailhost::MakeCase("sc");
    ASSERT_FALSE(file.empty());
    CaptureManager manager;
    // The list finds its captures through this lookup, so it is set before `shown` is built.
    // `manager` is also declared before `shown`, so it is destroyed after the list's windows are
    // gone.
    host.Lookups().SetGlobal(corbant::kGlobalCaptureManager, &manager);
    Shown shown;
    ASSERT_NE(shown.list.GetSafeHwnd(), nullptr);
    CVThumbnaillist4Capture& list = shown.list;
    const CString path = thumbnailhost::Wide(file.string());
    // Adds `count` captures of the same file, then paints once. The list therefore sees ten
    // arrivals as a single change, not as ten.
    auto arrive = [&](int count, int frames) {
        for (int i = 0; i < count; ++i)
            manager.set.Add(path, frames);
        shown.Paint();
    };
    using Selection = std::vector<int>;
    // `act` changes something and `check` looks at the result. Both are lambdas that hold
    // references to the locals above, so they must run before the test returns.
    struct Step {
        const char* what;
        std::function<void()> act;
        std::function<void()> check;
    };
    // The order matters: a step starts from the captures, page and selection the one before it
    // left. A step put in between, or taken out, shifts the indexes and counts expected further
    // down.
    const std::vector<Step> steps = {
        {"ten captures fill the first page", [&] { arrive(10, 1); },
         [&] {
             EXPECT_EQ(list.GetPageSize(), 10);
             EXPECT_EQ(list.GetFirstVisible(), 0);
             EXPECT_EQ(list.GetItemCount(), 10);
         }},
        {"the eleventh turns to the second page", [&] { arrive(1, 1); },
         [&] { EXPECT_EQ(list.GetFirstVisible(), 10); }},
        {"up to the twentieth the page stays", [&] { arrive(9, 1); },
         [&] { EXPECT_EQ(list.GetFirstVisible(), 10); }},
        {"the twenty-first turns to the third page", [&] { arrive(1, 1); },
         [&] {
             // Pages start at multiples of ten, and the view goes to the page of the newest
             // capture. The twenty-first has index 20, and 20 / 10 * 10 = 20.
             EXPECT_EQ(list.GetFirstVisible(), 20);
             // Direction 0 leads back towards the first page and 1 onwards. On the last page just
             // the way back is open.
             EXPECT_EQ(list.CanScroll(0), 1);
             EXPECT_EQ(list.CanScroll(1), 0);
         }},
        {"back to the first page", [&] { list.ScrollUp(20); shown.Paint(); },
         [&] { EXPECT_EQ(list.GetFirstVisible(), 0); }},
        {"a click selects one", [&] { shown.Click(WM_LBUTTONDOWN, MK_LBUTTON, 2); },
         [&] { EXPECT_EQ(list.GetSelection(), Selection({2})); }},
        {"control adds", [&] { shown.Click(WM_LBUTTONDOWN, MK_LBUTTON | MK_CONTROL, 5); },
         [&] { EXPECT_EQ(list.GetSelection(), Selection({2, 5})); }},
        {"control again removes", [&] { shown.Click(WM_LBUTTONDOWN, MK_LBUTTON | MK_CONTROL, 2); },
         [&] { EXPECT_EQ(list.GetSelection(), Selection({5})); }},
        {"shift spans from the last click", [&] { shown.Click(WM_LBUTTONDOWN, MK_LBUTTON | MK_SHIFT, 7); },
         [&] { EXPECT_EQ(list.GetSelection(), Selection({2, 3, 4, 5, 6, 7})); }},
        {"a right click inside keeps the selection", [&] { shown.Click(WM_RBUTTONDOWN, MK_RBUTTON, 4); },
         [&] { EXPECT_EQ(list.GetSelection(), Selection({2, 3, 4, 5, 6, 7})); }},
        {"a right click on another selects it alone", [&] { shown.Click(WM_RBUTTONDOWN, MK_RBUTTON, 9); },
         [&] { EXPECT_EQ(list.GetSelection(), Selection({9})); }},
        {"a right click on no capture clears", [&] { shown.Click(WM_RBUTTONDOWN, MK_RBUTTON, -1); },
         [&] { EXPECT_TRUE(list.GetSelection().empty()); }},
        {"without a selection there is no menu", [] {},
         [&] {
             // The selection was cleared by the step before, so BuildContextMenu has nothing to
             // act on and answers false.
             CMenu menu;
             EXPECT_FALSE(list.BuildContextMenu(menu));
         }},
        {"a still: stills on, movie greyed", [&] { shown.Click(WM_LBUTTONDOWN, MK_LBUTTON, 1); },
         [&] {
             CMenu menu;
             // A failed ASSERT here leaves this lambda and not the test: the loop below goes on
             // with the next step.
             ASSERT_TRUE(list.BuildContextMenu(menu));
             // Popup 1 holds the commands for the selection and popup 2 those for the whole set.
             // Capture 1 has one frame, so it can be saved as a picture but not as a movie.
             EXPECT_FALSE(Greyed(menu, 1, Cmd::kCmdSaveJpg));
             EXPECT_FALSE(Greyed(menu, 1, Cmd::kCmdSaveDicom));
             EXPECT_TRUE(Greyed(menu, 1, Cmd::kCmdSaveAvi));
             // All 21 captures are stills at this point, so a movie of all of them is greyed as
             // well.
             EXPECT_TRUE(Greyed(menu, 2, Cmd::kCmdSaveAllAvi));
         }},
        {"a movie of three frames: movie on, stills greyed",
         [&] {
             // Changes the count in the set without a repaint. The menu built next has to read it
             // from the set afresh and not from an earlier copy.
             manager.set.frames[3] = 3;
             shown.Click(WM_LBUTTONDOWN, MK_LBUTTON, 3);
         },
         [&] {
             CMenu menu;
             ASSERT_TRUE(list.BuildContextMenu(menu));
             EXPECT_TRUE(Greyed(menu, 1, Cmd::kCmdSaveJpg));
             EXPECT_TRUE(Greyed(menu, 1, Cmd::kCmdSaveBmp));
             EXPECT_TRUE(Greyed(menu, 1, Cmd::kCmdSaveTiff));
             // DICOM stays on whatever the frame count, because it suits stills and movies alike;
             // the picture formats and the movie exclude each other.
             EXPECT_FALSE(Greyed(menu, 1, Cmd::kCmdSaveDicom));
             EXPECT_FALSE(Greyed(menu, 1, Cmd::kCmdSaveAvi));
             // Of all captures one has frames: neither stills nor movies for all.
             EXPECT_TRUE(Greyed(menu, 2, Cmd::kCmdSaveAllJpg));
             EXPECT_TRUE(Greyed(menu, 2, Cmd::kCmdSaveAllAvi));
             EXPECT_FALSE(Greyed(menu, 2, Cmd::kCmdSaveAllDicom));
         }},
        {"two frames in a selection of two grey both kinds",
         [&] {
             // Capture 3 is still selected from the step before. Control clicks on 4 and 5 make it
             // {3, 4, 5}, and the one on 3 takes that away again, leaving {4, 5}: one capture of
             // two frames and one still.
             manager.set.frames[4] = 2;
             shown.Click(WM_LBUTTONDOWN, MK_LBUTTON | MK_CONTROL, 4);
             shown.Click(WM_LBUTTONDOWN, MK_LBUTTON | MK_CONTROL, 5);
             shown.Click(WM_LBUTTONDOWN, MK_LBUTTON | MK_CONTROL, 3);
         },
         [&] {
             // Asserted first, because the greying below says something only about this mixed
             // selection.
             ASSERT_EQ(list.GetSelection(), Selection({4, 5}));
             CMenu menu;
             ASSERT_TRUE(list.BuildContextMenu(menu));
             // Capture 4 rules out the pictures and capture 5 the movie, so neither kind fits the
             // whole selection.
             EXPECT_TRUE(Greyed(menu, 1, Cmd::kCmdSaveJpg));
             EXPECT_TRUE(Greyed(menu, 1, Cmd::kCmdSaveAvi));
         }},
        {"delete removes the selected, the highest first, and leaves no selection",
         [&] { list.DeleteSelectedCaptures(); shown.Paint(); },
         [&] {
             // Were 4 removed first, the old 5 would become 4, and removing index 5 next would hit
             // the old 6. Going from the highest down keeps the indexes still to come valid.
             EXPECT_EQ(manager.set.removed, Selection({5, 4}));
             EXPECT_TRUE(list.GetSelection().empty());
             // 21 captures less the two selected.
             EXPECT_EQ(manager.set.GetCount(), 19);
         }},
        {"a second delete removes nothing", [&] { list.DeleteSelectedCaptures(); shown.Paint(); },
         [&] {
             // `removed` still holds the two entries of the first delete, so the set was not
             // called again.
             EXPECT_EQ(manager.set.removed, Selection({5, 4}));
             EXPECT_EQ(manager.set.GetCount(), 19);
         }},
        {"the Delete key asks, and Cancel keeps everything",
         [&] {
             // The hook stands in for the user, as a real box would wait for a click. It also
             // checks that the box has a text and type 0; 2 is the answer for Cancel.
             CXMsgBox::SetAnswerHook([](const CString& text, int type) {
                 EXPECT_EQ(type, 0);
                 EXPECT_FALSE(text.IsEmpty());
                 return 2;
             });
             // The deletes above left nothing selected, and without a selection there would be
             // nothing to ask about. The next step relies on capture 0 staying selected after
             // Cancel.
             shown.Click(WM_LBUTTONDOWN, MK_LBUTTON, 0);
             // Built by hand and given straight to PreTranslateMessage, so neither keyboard focus
             // nor the message queue matters. TRUE means the list used the key up.
             MSG key{shown.list.GetSafeHwnd(), WM_KEYDOWN, 46, 0, 0, {0, 0}};
             EXPECT_TRUE(list.PreTranslateMessage(&key));
         },
         [&] { EXPECT_EQ(manager.set.GetCount(), 19); }},
        {"and OK deletes", [&] {
             CXMsgBox::SetAnswerHook([](const CString&, int) { return 1; });
             MSG key{shown.list.GetSafeHwnd(), WM_KEYDOWN, 46, 0, 0, {0, 0}};
             EXPECT_TRUE(list.PreTranslateMessage(&key));
             // The hook is static and would go on answering boxes after this step, so it is taken
             // off once the answer has been given.
             CXMsgBox::SetAnswerHook(nullptr);
         },
         [&] {
             // Just capture 0 was selected: 19 - 1 = 18.
             EXPECT_EQ(manager.set.GetCount(), 18);
             EXPECT_TRUE(list.GetSelection().empty());
         }},
        {"delete all", [&] { list.DeleteAllCaptures(); shown.Paint(); },
         [&] {
             EXPECT_EQ(manager.set.GetCount(), 0);
             // With no captures left the view has to fall back to 0, not keep the start of a page
             // that is gone.
             EXPECT_EQ(list.GetFirstVisible(), 0);
         }},
    };
    // Loaded before the first step, since the steps build menus and a message box that need their
    // texts, and unloaded after the last.
    CVViewerMLSupport::LoadStringTable();
    for (const Step& step : steps) {
        // Puts the step's name into the message of a failed check, which would otherwise give just
        // a line inside the table.
        SCOPED_TRACE(step.what);
        step.act();
        step.check();
    }
    CVViewerMLSupport::UnloadStringTable();
}

namespace captureexporttest {

// Serves both as the name of the capture set and as the study's instance UID. StudySet,
// Manager::GetSet, the list's set name and the study loaded by ExportHost have to agree on it.
constexpr wchar_t kStudyUid[] = L"1.2.826.0.1.3680043.2.1143.64.31";

// A study's capture set over files made at test time.
class StudySet : public capturelisttest::CaptureSet {
public:
    CString GetName() override { return kStudyUid; }
};

class Manager : public IXCaptureManager {
public:
    bool IsAcceptableFunction(const CString&) override { return true; }
    IXCaptureSet* GetSet(CString name) override { return name == kStudyUid ? &set : nullptr; }
    StudySet set;
};

// The list with the image export dialog and the message box answered by the test.
class ExportList : public CVThumbnaillist4Capture {
public:
    // Answers from the two fields instead of opening a dialog; the study and the number are
    // ignored. An empty `folder` counts as a cancelled dialog, so a test sets it before an export
    // of several captures.
    bool ChooseExportFolder(CVDataStudyInfo*, int, CString& chosenFolder, CString& chosenPrefix) override
    {
        chosenFolder = folder;
        chosenPrefix = prefix;
        return !folder.IsEmpty();
    }
    // Collects the message instead of showing it, so no box blocks the run and the tests can count
    // the errors.
    void ShowError(const CString& text) override { errors.push_back(text); }
    CString folder;
    CString prefix;
    std::vector<CString> errors;
};

// Travels to AnswerFileDialog as its `user` pointer. The fields are read afresh each time a dialog
// opens, so a test changes them between saves without setting the hook again.
struct Answer {
    CString path;
    int result = IDOK;
    int asked = 0;
    int codec = -1;  // the movie codec picked, -1 leaves the dialog's own
};

// Called in place of showing the file dialog. `user` must point to an Answer that lives as long as
// the hook is set.
int AnswerFileDialog(CFileDialog& dialog, void* user)
{
    auto* answer = static_cast<Answer*>(user);
    // Counted before the answer is given, so a cancelled dialog counts too. An unchanged number
    // proves that no dialog was opened.
    ++answer->asked;
    dialog.SetPathName(answer->path);
    // Choice 0 is the codec list. With -1 it is not touched, which is how the picture and DICOM
    // saves run.
    if (answer->codec >= 0)
        dialog.SetChoice(0, answer->codec);
    return answer->result;
}

thumbnailhost::fs::path Script()
{
    return thumbnailhost::fs::path(PELIDOR_TEST_DATA) / "capture_export.py";
}

// "format width height largest mean" of a picture against dcmj2pnm's render of frame 2
// (third) at the capture's shown size, 64 x 200.
std::string Compare(const thumbnailhost::fs::path& picture, const thumbnailhost::fs::path& source)
{
    // One fixed name, overwritten by each call, so the result must be read before the next
    // comparison.
    const thumbnailhost::fs::path reference = thumbnailhost::Folder() / "export_reference.pgm";
    // On failure a text comes back that cannot pass for a result: read as "format width ...", it
    // gives the format "<no" and no numbers.
    if (testkit::RunTool("dcmj2pnm +F 3 +Wi 1 --scale-x-size 64 --scale-y-size 200 " + testkit::Quote(source) + " " +
                             testkit::Quote(reference),
                         nullptr) != 0)
        return "<no reference>";
    // The script's exit code is not looked at. If it prints nothing, the format read from this
    // text is empty and the caller's check fails.
    std::string output;
    testkit::RunPython(
        testkit::Quote(Script()) + " compare " + testkit::Quote(picture) + " " + testkit::Quote(reference), &output);
    return output;
}

// The export's outside objects in place and the set's study (patient P31) loaded.
struct ExportHost {
    // Each test passes its own configuration name, so the settings of one do not reach another.
    // `host` is declared first because the lookups have to exist before the constructor fills
    // them, and it is destroyed last, after the objects they point to.
    explicit ExportHost(const char* config) : settings(thumbnailhost::Folder() / config)
    {
        host.Lookups().SetGlobal(corbant::kGlobalCaptureManager, &manager);
        // These fakes are registered by the address of the interface named in the cast, because
        // that is the type the lookup is for.
        host.Lookups().SetGlobal(corbant::kGlobalStudyListModule, static_cast<IXCommonModule*>(&studyList));
        host.Lookups().SetGlobal(corbant::kGlobalSettingManager, static_cast<IXSettingManager*>(&settings));
        host.Lookups().SetViewer(corbant::kViewerDataManager, &CVDataManager::Instance());
        CString studyText;
        studyText.Format(L"<study><study_key>K31</study_key><patient_id>P31</patient_id>"
                         L"<study_instance_uid>%s</study_instance_uid></study>",
                         kStudyUid);
        IXMLDOMDocumentPtr document = CreateEmptyXMLDocument(FALSE);
        document->loadXML(studyText);
        // The study carries the same UID as the capture set, and its patient P31 and key K31 turn
        // up again in the folder name and in the send document.
        CVDataManager::Instance().AddLoadedStudy(new CVDataStudyInfo(document->GetdocumentElement(), 0));
    }
    // The data manager is a single instance for the whole process, so a study left in it would
    // still be loaded in the next test.
    ~ExportHost() { CVDataManager::Instance().ReleaseAll(); }
    thumbnailhost::Host host;
    Manager manager;
    viewertesthost::StudyListFake studyList;
    viewertesthost::SettingManagerFake settings;
};

// The bar window and the list in it, painted with its captures.
void Show(CWnd& parent, CVThumbnaillist4Capture& list)
{
    // The same bar as in `Shown`, for a list type the caller chooses. Captures should be added
    // first, so that the paint below lays them out before a test asks for their positions. The
    // caller destroys both windows.
    parent.CreateEx(0, AfxRegisterWndClass(0), L"bar", WS_POPUP | WS_VISIBLE, 0, 0, 1000, 110, nullptr, nullptr);
    list.m_strCaptureSetName = kStudyUid;
    list.SetOrientation(0);
    list.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 1000, 110), &parent, 2004);
    list.Invalidate();
    list.UpdateWindow();
    capturelisttest::Pump();
}

} // namespace captureexporttest

TEST(CaptureList, ExportWritesEachFormatUnderTheFirstFreeNameAndReports)
{
    using namespace capturelisttest;
    using namespace captureexporttest;
    using thumbnailhost::fs::path;
    ASSERT_TRUE(MakeUiThread());
    CVViewerMLSupport::LoadStringTable();
    ExportHost fixture("export_config.xml");
    ASSERT_TRUE(fixture.host.Started());
    Manager& manager = fixture.manager;
    viewertesthost::StudyListFake& studyList = fixture.studyList;
    viewertesthost::SettingManagerFake& settings = fixture.settings;

    // Folders named with blanks, quotes, ";" and "$(...)" are only names.
    const path out = thumbnailhost::Folder() / "export out; $(touch pwned) 'q'";
    // Leftovers of an earlier run would occupy names: with an old "one.bmp" there, the new picture
    // would get another name and the checks would read the old file.
    std::filesystem::remove_all(out);
    std::filesystem::create_directories(out);
    const path source = thumbnailhost::Folder() / "capture5.dcm";
    ASSERT_EQ(testkit::RunPython(testkit::Quote(Script()) + " make " + testkit::Quote(source)), 0);
    // The same file three times, so each DICOM copy made below can be compared with the one
    // source.
    for (int i = 0; i < 3; ++i)
        manager.set.Add(thumbnailhost::Wide(source.string()), 5);

    CWnd parent;
    ExportList list;
    Show(parent, list);
    const CPoint first = list.GetItemPosition(0) + CPoint(50, 50);
    list.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(first.x, first.y));
    ASSERT_EQ(list.GetSelection(), std::vector<int>({0}));

    Answer answer;
    // One hook serves all single saves of this test. `answer` is a local, so the hook is taken off
    // before it goes out of scope.
    SetFileDialogHook(&AnswerFileDialog, &answer);
    struct Case {
        int format;
        const char* file;
        const char* pillow;
    };
    // The format numbers used with the save calls are 1 for DICOM, 2 for a movie, 3 for BMP, 4 for
    // JPEG and 5 for TIFF.
    for (const Case& c : {Case{3, "one.bmp", "BMP"}, Case{4, "one.jpg", "JPEG"}, Case{5, "one.tif", "TIFF"}}) {
        SCOPED_TRACE(c.file);
        answer.path = thumbnailhost::Wide((out / c.file).string());
        list.SaveCaptures(c.format);
        // The script's line is split at blanks. The starting values of -1 stay when the line is
        // short, which is why `largest` is checked to be at least 0 before the upper limits mean
        // anything.
        std::istringstream read(Compare(out / c.file, source));
        std::string format;
        int width = 0, height = 0, largest = -1;
        double mean = -1;
        read >> format >> width >> height >> largest >> mean;
        EXPECT_EQ(format, c.pillow);
        EXPECT_EQ(width, 64);
        // Rows lie 0.5 apart and columns 0.25, a ratio of 2, so 200 shown rows stand for 100
        // stored ones.
        EXPECT_EQ(height, 200) << "rows stretched by the spacing 0.5 \\ 0.25";
        EXPECT_GE(largest, 0);
        // JPEG loses detail, so single pixels may be well off and the mean is limited instead. BMP
        // and TIFF keep each pixel, so even the largest difference may be no more than rounding.
        if (c.format == 4)
            EXPECT_LE(mean, 2.0);
        else
            EXPECT_LE(largest, 2);
        // The picture's own header read by an outside reader.
        std::string size;
        // An optional check, left out on a machine without the tool.
        if (testkit::RunTool("command -v exiftool", nullptr) == 0) {
            testkit::RunTool("exiftool -s -s -s -ImageWidth -ImageHeight " + testkit::Quote(out / c.file), &size);
            // With three `-s` the tool prints bare values, one to a line, hence the exact text.
            EXPECT_EQ(size, "64\n200\n");
        }
    }
    // The BMP file header: "BM", the whole size, the data after the header block.
    const std::vector<unsigned char> bmp = thumbnailhost::ReadBytes(out / "one.bmp");
    // `word` does not check its range, so the size is asserted first. 54 is the 14 bytes of the
    // file header plus the 40 of the usual information header.
    ASSERT_GT(bmp.size(), 54u);
    EXPECT_EQ(bmp[0], 'B');
    EXPECT_EQ(bmp[1], 'M');
    // BMP numbers are little-endian: the bytes 36 04 00 00 give 0x36 + 0x04 * 256 = 1078. The
    // shifts bind tighter than `|`, so no brackets are needed.
    const auto word = [&bmp](size_t at) { return bmp[at] | bmp[at + 1] << 8 | bmp[at + 2] << 16 | bmp[at + 3] << 24; };
    EXPECT_EQ(static_cast<size_t>(word(2)), bmp.size());
    // The word at 14 is the size of the information header. With 40 there the pixels start at 14 +
    // 40 + 1024 = 1078, the last part being 256 palette entries of four bytes.
    EXPECT_EQ(word(10), 14 + word(14) + 256 * 4) << "the header block and its grey palette";

    // The configuration keeps the folder of the chosen file; a second save of the same name
    // takes the first free one and leaves the first file as it was.
    EXPECT_EQ(viewertesthost::XPath(settings.Document(), "string(//Convert_Setting/save_path)"), out.string());
    EXPECT_EQ(viewertesthost::XPath(settings.Document(), "string(//Convert_Setting/cvt_jpg_quality)"), "25");
    answer.path = thumbnailhost::Wide((out / "copy.dcm").string());
    list.SaveCaptures(1);
    list.SaveCaptures(1);
    // `cmp` gives 0 just for identical bytes, so a DICOM save has to be a plain copy of the
    // capture's file and not a rewritten one.
    EXPECT_EQ(testkit::RunTool("cmp " + testkit::Quote(source) + " " + testkit::Quote(out / "copy.dcm")), 0);
    EXPECT_EQ(testkit::RunTool("cmp " + testkit::Quote(source) + " " + testkit::Quote(out / "copy_0.dcm")), 0);

    // All three into the folder with the prefix: img0 to img2, then img0_0 to img2_0.
    list.folder = thumbnailhost::Wide(out.string() + "/");
    list.prefix = L"img";
    list.SaveAllCaptures(1);
    list.SaveAllCaptures(1);
    for (const char* name : {"img0.dcm", "img1.dcm", "img2.dcm", "img0_0.dcm", "img1_0.dcm", "img2_0.dcm"})
        EXPECT_EQ(testkit::RunTool("cmp " + testkit::Quote(source) + " " + testkit::Quote(out / name)), 0) << name;
    // This file would appear if the folder's name were ever run as a command. Both the test folder
    // and the current directory are searched, as a command could run in either.
    EXPECT_FALSE(std::filesystem::exists(thumbnailhost::Folder() / "pwned"));
    EXPECT_FALSE(std::filesystem::exists("pwned"));
    EXPECT_TRUE(list.errors.empty());
    // Three pictures, two single copies and two exports of all three: 3 + 2 + 2 = 7. An export of
    // several captures counts once.
    EXPECT_EQ(studyList.Count(1732), 7) << "one report for each finished export";

    // A folder that cannot be written: the message, a failed report, nothing written; a
    // cancelled dialog writes nothing, not even the configuration.
    answer.path = L"/nonexistent-folder/x.dcm";
    // Count 8 against 7 before: a DICOM copy that fails is shown and reported, while the picture
    // tried next is shown and leaves the count alone.
    list.SaveCaptures(1);
    EXPECT_EQ(list.errors.size(), 1u);
    EXPECT_EQ(studyList.Count(1732), 8);
    answer.path = L"/nonexistent-folder/x.bmp";
    list.SaveCaptures(3);
    EXPECT_EQ(list.errors.size(), 2u);
    EXPECT_EQ(studyList.Count(1732), 8) << "failed pictures are not reported";
    // Taken just before the cancelled save, so the check is on that one save and not on how often
    // the earlier ones stored their settings.
    const int stores = settings.stores;
    answer.result = IDCANCEL;
    answer.path = thumbnailhost::Wide((out / "cancel.bmp").string());
    list.SaveCaptures(3);
    EXPECT_EQ(settings.stores, stores);
    EXPECT_FALSE(std::filesystem::exists(out / "cancel.bmp"));
    // An uncompressed movie needs no encoder: written without a message, its frame files gone.
    answer.result = IDOK;
    answer.codec = 0;
    answer.path = thumbnailhost::Wide((out / "movie.avi").string());
    list.SaveCaptures(2);
    EXPECT_EQ(list.errors.size(), 2u);
    EXPECT_TRUE(std::filesystem::exists(out / "movie.avi"));
    // Looks at the files directly in the test folder. The export has to clear its frame files away
    // on success, too.
    for (const auto& entry : std::filesystem::directory_iterator(thumbnailhost::Folder()))
        EXPECT_NE(entry.path().extension(), ".tmp") << entry.path();
    // An unknown format asks for nothing.
    const int asked = answer.asked;
    // The dialog count stays as it was, so the format is turned down before the user is asked for
    // a name.
    list.SaveCaptures(9);
    EXPECT_EQ(answer.asked, asked);

    SetFileDialogHook(nullptr, nullptr);
    list.DestroyWindow();
    parent.DestroyWindow();
}

namespace convertexporttest {

// The list with only the message box answered by the test: several captures go through "Convert".
class ConvertList : public CVThumbnaillist4Capture {
public:
    // ChooseExportFolder is not overridden here, unlike in ExportList, so the real dialog opens
    // and has to be answered from a timer.
    void ShowError(const CString& text) override { errors.push_back(text); }
    std::vector<CString> errors;
};

// What the test types into "Convert" once it is up, and what the dialog offered.
struct InConvert {
    // The first five fields are what gets typed and clicked, the last two are what came back. A
    // test keeps one object for several dialogs, so a value set for one stays for the next until
    // it is changed.
    std::string folder;
    CString prefix = L"shot";
    bool subFolder = false;
    int quality = -1;
    int end = IDOK;
    std::vector<std::string> offered;
    int shown = 0;
};

// Runs on the UI thread while the dialog is open and waiting. It reads what is offered, then fills
// the fields, and clicks the closing button last, since the dialog takes its values at that
// moment.
void Fill(HWND dialog, InConvert& in)
{
    ++in.shown;
    // `offered` describes the latest dialog alone, while `shown` adds up over the whole test.
    in.offered.clear();
    auto* types = static_cast<CComboBox*>(CWnd::FromHandle(::GetDlgItem(dialog, CVDlgDCMConvert::kTypeList)));
    for (int i = 0; i < types->GetCount(); ++i) {
        CString text;
        types->GetLBText(i, text);
        in.offered.push_back(base::ToNarrow(text.str(), CP_UTF8));
    }
    ::SetWindowTextW(::GetDlgItem(dialog, CVDlgDCMConvert::kFolderEdit), thumbnailhost::Wide(in.folder));
    ::SetWindowTextW(::GetDlgItem(dialog, CVDlgDCMConvert::kPrefixEdit), in.prefix);
    ::SendMessageW(::GetDlgItem(dialog, CVDlgDCMConvert::kSubFolderCheck), BM_SETCHECK,
                   in.subFolder ? BST_CHECKED : BST_UNCHECKED, 0);
    // A position in the quality list, not a quality value. With -1 the dialog keeps its own
    // choice.
    if (in.quality >= 0)
        ::SendMessageW(::GetDlgItem(dialog, CVDlgDCMConvert::kQualityList), CB_SETCURSEL, in.quality, 0);
    ::SendMessageW(::GetDlgItem(dialog, in.end), BM_CLICK, 0, 0);
}

// Answers the next "Convert" dialog, looking for it every 50 ms for up to 10 s.
void AnswerConvert(InConvert& in, int tries = 200)
{
    // Must be called before the save: that call does not return until the dialog is closed, so
    // nothing after it could answer. A look that finds no window books the next one with one try
    // less; when none are left it gives up. `in` is held by reference and must outlive the timer.
    RunOnUiThreadAfter(50, [&in, tries] {
        if (const HWND dialog = ::FindWindowW(nullptr, L"Convert"))
            Fill(dialog, in);
        else if (tries > 0)
            AnswerConvert(in, tries - 1);
    });
}

// Gives for example "JPEG 64 200" with no line end, so callers compare the whole text. A missing
// file gives none of that and fails the comparison.
std::string Identify(const thumbnailhost::fs::path& picture)
{
    std::string output;
    testkit::RunTool("identify -format '%m %w %h' " + testkit::Quote(picture), &output);
    return output;
}

// 0 means the same bytes; a difference and a file that cannot be read both give something else.
int Cmp(const thumbnailhost::fs::path& a, const thumbnailhost::fs::path& b)
{
    return testkit::RunTool("cmp " + testkit::Quote(a) + " " + testkit::Quote(b));
}

// Goes into subfolders and gives paths relative to `folder`. Sorted because the iterator promises
// no order, and two listings are compared as a whole.
std::vector<std::string> Listing(const thumbnailhost::fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        names.push_back(entry.path().lexically_relative(folder).string());
    std::sort(names.begin(), names.end());
    return names;
}

// Today's local date as date(1) gives it, eight digits.
std::string Today()
{
    std::string text;
    testkit::RunTool("date +%Y%m%d", &text);
    // Cuts off the line end the tool prints after the eight digits.
    return text.substr(0, 8);
}

} // namespace convertexporttest

TEST(CaptureList, SaveAllAndSeveralSelectedGoThroughConvert)
{
    using namespace capturelisttest;
    using namespace captureexporttest;
    using namespace convertexporttest;
    using thumbnailhost::fs::path;
    ASSERT_TRUE(MakeUiThread());
    CVViewerMLSupport::LoadStringTable();
    // "Convert" is a real dialog here, so the real window system is put in. It is a global, hence
    // the previous one is kept and put back at the end.
    corbant::IWindowSystem* previous = corbant::SetWindowSystem(&corbant::UiWindowSystem::Instance());
    ExportHost fixture("convert_config.xml");
    ASSERT_TRUE(fixture.host.Started());
    Manager& manager = fixture.manager;
    viewertesthost::StudyListFake& studyList = fixture.studyList;
    viewertesthost::SettingManagerFake& settings = fixture.settings;
    // Starts from a configuration that has a `General` element, so that the test can check below
    // that `Convert_Setting` is placed inside it.
    ASSERT_TRUE(settings.Load(L"<viewer_config><General/></viewer_config>"));

    const path out = thumbnailhost::Folder() / "convert out; $(touch pwned) 'q'";
    std::filesystem::remove_all(out);
    std::filesystem::create_directories(out);
    // Three different captures (each made with its own UIDs), so that order shows in the files.
    std::vector<path> sources;
    for (int i = 0; i < 3; ++i) {
        sources.push_back(thumbnailhost::Folder() / ("convert" + std::to_string(i) + ".dcm"));
        ASSERT_EQ(testkit::RunPython(testkit::Quote(Script()) + " make " + testkit::Quote(sources.back())), 0);
        manager.set.Add(thumbnailhost::Wide(sources.back().string()), 5);
    }
    // The copies are later matched to their sources by content. If two sources were equal, a
    // swapped order would go unnoticed.
    ASSERT_NE(Cmp(sources[0], sources[1]), 0);

    CWnd parent;
    ConvertList list;
    Show(parent, list);

    // Save all as JPEG: "Convert" offers JPEG alone; its folder, prefix and quality are used.
    InConvert in;
    in.folder = out.string() + "/";
    in.quality = 1;
    AnswerConvert(in);
    list.SaveAllCaptures(4);
    EXPECT_EQ(in.shown, 1);
    EXPECT_EQ(in.offered, std::vector<std::string>({"Jpeg File (*.jpg)"}));
    // Position 1 in the quality list, picked through `in.quality`, stands for the value 15.
    EXPECT_EQ(list.GetJpegQuality(), 15) << "Lossy - Good";
    // The file name is the prefix followed by the capture's place in the export, counted from 0.
    for (const char* name : {"shot0.jpg", "shot1.jpg", "shot2.jpg"})
        EXPECT_EQ(Identify(out / name), "JPEG 64 200") << name;
    // One report for the whole export, not one for each of the three files.
    EXPECT_EQ(studyList.Count(1732), 1);
    EXPECT_EQ(viewertesthost::XPath(settings.Document(), "string(//General/Convert_Setting/save_path)"),
              out.string() + "/");
    EXPECT_EQ(viewertesthost::XPath(settings.Document(), "string(//Convert_Setting/cvt_filename)"), "shot");

    // The single-capture save opens in the folder "Convert" kept.
    struct Opened {
        std::string folder;
    } opened;
    // This lambda captures nothing, so it can serve as a plain function pointer, and `opened`
    // reaches it through `user`. It notes the start folder and cancels, so the save neither writes
    // a file nor adds a report.
    SetFileDialogHook(
        [](CFileDialog& dialog, void* user) {
            static_cast<Opened*>(user)->folder = base::ToNarrow(dialog.m_ofn.lpstrInitialDir, CP_UTF8);
            return static_cast<int>(IDCANCEL);
        },
        &opened);
    const CPoint first = list.GetItemPosition(0) + CPoint(50, 50);
    list.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(first.x, first.y));
    // With one capture selected the save uses the file dialog; "Convert" is for several.
    list.SaveCaptures(3);
    SetFileDialogHook(nullptr, nullptr);
    EXPECT_EQ(opened.folder, out.string() + "/");

    // Cancel writes nothing and reports nothing.
    const std::vector<std::string> before = Listing(out);
    // Just the button changes. The folder and prefix stay valid, so Cancel alone is what keeps the
    // files from being written.
    in.end = IDCANCEL;
    AnswerConvert(in);
    list.SaveAllCaptures(3);
    EXPECT_EQ(in.shown, 2);
    EXPECT_EQ(Listing(out), before);
    EXPECT_EQ(studyList.Count(1732), 1);

    // DICOM twice: the files themselves in order, the second time under the next free names.
    in.end = IDOK;
    in.quality = -1;
    for (int round = 0; round < 2; ++round) {
        AnswerConvert(in);
        list.SaveAllCaptures(1);
    }
    // `shown` counts on: one JPEG export, one cancelled and two DICOM rounds make 4.
    EXPECT_EQ(in.shown, 4);
    EXPECT_EQ(in.offered, std::vector<std::string>({"Original DICOM File (*.dcm)"}));
    // Source i must be found under number i. The free-name suffix comes after the number, so the
    // second round gives "shot0_0.dcm" and not "shot3.dcm".
    for (int i = 0; i < 3; ++i) {
        const std::string n = std::to_string(i);
        EXPECT_EQ(Cmp(sources[i], out / ("shot" + n + ".dcm")), 0) << i;
        EXPECT_EQ(Cmp(sources[i], out / ("shot" + n + "_0.dcm")), 0) << i;
        EXPECT_EQ(testkit::RunTool("dcmdump -q " + testkit::Quote(out / ("shot" + n + ".dcm"))), 0) << i;
    }
    // One for the JPEG export and one for each DICOM round; the cancelled one adds nothing.
    EXPECT_EQ(studyList.Count(1732), 3);

    // Two selected captures as BMP into the patient's subfolder; a prefix with separators
    // stays one name inside it.
    list.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(first.x, first.y));
    const CPoint third = list.GetItemPosition(2) + CPoint(50, 50);
    // The plain click before this reduced the selection to {0}; control adds capture 2 and leaves
    // 1 out in between.
    list.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON | MK_CONTROL, MAKELPARAM(third.x, third.y));
    ASSERT_EQ(list.GetSelection(), std::vector<int>({0, 2}));
    in.subFolder = true;
    in.prefix = L"../up/x";
    AnswerConvert(in);
    list.SaveCaptures(3);
    // The subfolder is named after the patient ID of the study that ExportHost loads, followed by
    // today's date.
    const path patient = out / ("P31_" + Today());
    EXPECT_EQ(in.offered, std::vector<std::string>({"Bitmap File (*.bmp)"}));
    // The prefix "../up/x" comes out as "__up_x". The numbers are 0 and 1 although captures 0 and
    // 2 are selected: they count the exported files and are not the captures' indexes.
    EXPECT_EQ(Identify(patient / "__up_x0.bmp"), "BMP3 64 200");
    EXPECT_EQ(Identify(patient / "__up_x1.bmp"), "BMP3 64 200");
    // Exactly the two pictures, so no working file is left beside them.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(patient), std::filesystem::directory_iterator()), 2);
    EXPECT_FALSE(std::filesystem::exists(out / "up"));
    EXPECT_FALSE(std::filesystem::exists(thumbnailhost::Folder() / "up"));
    // The folder kept is the one typed in. Were the patient's subfolder kept instead, the next
    // export would start inside it.
    EXPECT_EQ(viewertesthost::XPath(settings.Document(), "string(//Convert_Setting/save_path)"), out.string() + "/");
    EXPECT_EQ(studyList.Count(1732), 4);

    // An empty folder is refused with the message: nothing lands at the root.
    in.subFolder = false;
    // Joined to a name without a check, an empty folder would give "/root0.dcm", a path at the
    // root of the disk.
    in.folder.clear();
    in.prefix = L"root";
    AnswerConvert(in);
    list.SaveAllCaptures(1);
    EXPECT_EQ(list.errors.size(), 1u);
    EXPECT_FALSE(std::filesystem::exists("/root0.dcm"));
    // A refused export is not reported: the count stays at 4.
    EXPECT_EQ(studyList.Count(1732), 4);
    EXPECT_FALSE(std::filesystem::exists(thumbnailhost::Folder() / "pwned"));
    EXPECT_FALSE(std::filesystem::exists("pwned"));
    EXPECT_EQ(list.errors.size(), 1u);

    list.DestroyWindow();
    parent.DestroyWindow();
    // Put back after the windows are gone, so they keep the window system they were made under
    // until they are destroyed.
    corbant::SetWindowSystem(previous);
    CVViewerMLSupport::UnloadStringTable();
}

namespace capturemovietest {

// The list with the outside encoder and its time limit chosen by the test.
class MovieList : public captureexporttest::ExportList {
public:
    // Read by the list through this override, so a test can change `program` and `limit` between
    // two saves.
    CString EncoderProgram() const override { return program; }
    DWORD EncoderTimeLimit() const override { return limit; }
    CString program;
    DWORD limit = 60000;
};

// The save-file dialog answered with a path and a codec.
struct MovieAnswer {
    CString path;
    int codec = 0;
    // How many choice and number fields the dialog had when it last opened; they show whether the
    // codec and bit rate were on offer.
    int choices = 0;
    int numbers = 0;
};

int AnswerMovieDialog(CFileDialog& dialog, void* user)
{
    auto* answer = static_cast<MovieAnswer*>(user);
    // Read before the answers are filled in, so the counts are those the list set up.
    answer->choices = dialog.GetChoiceCount();
    answer->numbers = dialog.GetNumberCount();
    dialog.SetPathName(answer->path);
    dialog.SetChoice(0, answer->codec);
    return IDOK;
}

// "codec,width,height,frames" of the movie's video stream as ffprobe reads it.
std::string Probe(const thumbnailhost::fs::path& movie)
{
    std::string output;
    // `-count_frames` makes ffprobe decode the stream and count, so a wrong frame number in the
    // file's header cannot hide a missing frame. An unreadable movie gives an empty text.
    testkit::RunTool("ffprobe -v error -count_frames -select_streams v:0 -show_entries "
                     "stream=codec_name,width,height,nb_read_frames -of csv=p=0 " +
                         testkit::Quote(movie),
                     &output);
    // Depending on the stream the line may end in a comma as well as a line end; both are cut so
    // that the result compares exactly.
    while (!output.empty() && (output.back() == '\n' || output.back() == '\r' || output.back() == ','))
        output.pop_back();
    return output;
}

thumbnailhost::fs::path Script(const char* name, const char* body)
{
    const thumbnailhost::fs::path script = thumbnailhost::Folder() / name;
    // The stream is a temporary and closes at the end of this statement. That matters because
    // Linux refuses to run a file that is still open for writing.
    std::ofstream(script) << "#!/bin/sh\n" << body << "\n";
    // Without the execute right the script could not be started, and each case would just repeat
    // the "missing" one.
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    return script;
}

std::vector<std::string> Leftovers(const thumbnailhost::fs::path& folder)
{
    std::vector<std::string> names;
    // The whole path is searched for "_temp", so `folder` itself must not have that in its name.
    // Subfolders are not entered.
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().string().find("_temp") != std::string::npos || entry.path().extension() == ".tmp")
            names.push_back(entry.path().filename().string());
    return names;
}

} // namespace capturemovietest

TEST(CaptureList, AMovieHoldsEveryFrameAndIsReplacedOnlyByASuccessfulEncoder)
{
    using namespace captureexporttest;
    using namespace capturemovietest;
    using thumbnailhost::fs::path;
    ASSERT_TRUE(MakeUiThread());
    CVViewerMLSupport::LoadStringTable();
    ExportHost fixture("movie_config.xml");
    ASSERT_TRUE(fixture.host.Started());
    const path out = thumbnailhost::Folder() / "movie out; $(touch pwned) 'q\"";
    std::filesystem::remove_all(out);
    std::filesystem::create_directories(out);
    const path source = thumbnailhost::Folder() / "capture5.dcm";
    ASSERT_EQ(testkit::RunPython(testkit::Quote(captureexporttest::Script()) + " make " + testkit::Quote(source)), 0);
    fixture.manager.set.Add(thumbnailhost::Wide(source.string()), 5);
    // The encoder as the program folder holds it: "mpeg/ffmpeg".
    const path mpeg = thumbnailhost::Folder() / "mpeg";
    std::filesystem::create_directories(mpeg);
    // A link left from an earlier run would make create_symlink fail. `remove` takes away the link
    // and not the program it points to, and does not mind if there is none.
    std::filesystem::remove(mpeg / "ffmpeg");
    std::filesystem::create_symlink("/usr/bin/ffmpeg", mpeg / "ffmpeg");

    CWnd parent;
    MovieList list;
    list.program = thumbnailhost::Wide((mpeg / "ffmpeg").string());
    Show(parent, list);
    const CPoint first = list.GetItemPosition(0) + CPoint(50, 50);
    list.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(first.x, first.y));
    MovieAnswer answer;
    SetFileDialogHook(&AnswerMovieDialog, &answer);

    struct Codec {
        int index;
        const char* stream;
    };
    // Pairs a position in the dialog's codec list with the name ffprobe gives the resulting
    // stream. Position 0 is the uncompressed movie.
    for (const Codec& c : {Codec{0, "rawvideo"}, Codec{1, "h264"}, Codec{2, "mpeg4"}, Codec{3, "wmv2"},
                           Codec{4, "mpeg2video"}, Codec{5, "flv1"}}) {
        SCOPED_TRACE(c.stream);
        const path movie = out / ("codec" + std::to_string(c.index) + ".avi");
        answer.path = thumbnailhost::Wide(movie.string());
        answer.codec = c.index;
        list.SaveCaptures(2);
        // All five frames of the capture have to be there, and the movie is 512 x 512 whatever the
        // codec, unlike the 64 x 200 pictures.
        EXPECT_EQ(Probe(movie), std::string(c.stream) + ",512,512,5");
    }
    EXPECT_EQ(answer.choices, 1) << "the codec";
    EXPECT_EQ(answer.numbers, 1) << "the bit rate";
    EXPECT_TRUE(list.errors.empty());
    EXPECT_EQ(fixture.studyList.Count(1732), 6);
    // The same name again: the first free one, the first movie untouched.
    const std::vector<unsigned char> before = thumbnailhost::ReadBytes(out / "codec1.avi");
    answer.path = thumbnailhost::Wide((out / "codec1.avi").string());
    // The uncompressed codec makes the second movie easy to tell from the first, which is h264.
    answer.codec = 0;
    list.SaveCaptures(2);
    EXPECT_EQ(thumbnailhost::ReadBytes(out / "codec1.avi"), before);
    EXPECT_EQ(Probe(out / "codec1_0.avi"), "rawvideo,512,512,5");

    // Encoders that fail, write nothing, leave a partial file or hang: the uncompressed movie
    // stays, nothing else is left, the failure is shown and reported.
    struct Failing {
        const char* name;
        std::string program;
    };
    // "silent" ends with success but writes nothing, so the exit code alone is not enough. In
    // "partial" the loop leaves the last argument, the output path, in `last` and writes a broken
    // file there. "hangs" uses `exec` so that the sleep is the started process itself and ending
    // that leaves no child behind.
    const std::vector<Failing> failing = {
        {"missing", (thumbnailhost::Folder() / "no-such-encoder").string()},
        {"exit1", Script("exit1.sh", "exit 1").string()},
        {"silent", Script("silent.sh", "exit 0").string()},
        {"partial", Script("partial.sh", "for a; do last=\"$a\"; done; echo x > \"$last\"; exit 3").string()},
        {"hangs", Script("hangs.sh", "exec sleep 30").string()},
    };
    // Short, so the sleeping script is cut off instead of being waited for.
    list.limit = 500;
    for (const Failing& f : failing) {
        SCOPED_TRACE(f.name);
        // Counted anew for each encoder, so a failure in one case does not shift the numbers
        // expected in the next.
        const size_t errors = list.errors.size();
        const int reports = fixture.studyList.Count(1732);
        list.program = thumbnailhost::Wide(f.program);
        const path movie = out / (std::string(f.name) + ".avi");
        answer.path = thumbnailhost::Wide(movie.string());
        // Codec 1 needs the encoder. That "rawvideo" comes out of the probe shows the movie
        // written beforehand was left in place.
        answer.codec = 1;
        list.SaveCaptures(2);
        EXPECT_EQ(Probe(movie), "rawvideo,512,512,5");
        EXPECT_EQ(list.errors.size(), errors + 1);
        EXPECT_EQ(fixture.studyList.Count(1732), reports + 1);
        EXPECT_EQ(Leftovers(out), std::vector<std::string>());
    }
    // The movie's folder was checked in each round; the working files in the test folder are
    // checked once for all.
    EXPECT_EQ(Leftovers(thumbnailhost::Folder()), std::vector<std::string>());
    EXPECT_FALSE(std::filesystem::exists(thumbnailhost::Folder() / "pwned"));
    EXPECT_FALSE(std::filesystem::exists("pwned"));

    SetFileDialogHook(nullptr, nullptr);
    list.DestroyWindow();
    parent.DestroyWindow();
}

namespace capturesendtest {

// A server profile that checks the main database: the test study's key "K31" is not one of it.
class MainDatabaseServer : public InfoFromServerFake {
public:
    int IsMainDBCheck() override { return 1; }
};

// The last 1603 document the study list was given, checked by xmllint.
std::string Lint(const viewertesthost::StudyListFake& studyList, const std::string& xpath)
{
    // Searches from the newest message back, so a check after the second send does not read the
    // document of the first.
    for (auto it = studyList.messages.rbegin(); it != studyList.messages.rend(); ++it) {
        if (it->id != 1603)
            continue;
        const thumbnailhost::fs::path file = thumbnailhost::Folder() / "send.xml";
        std::ofstream(file) << base::ToNarrow(it->request.str(), CP_UTF8);
        std::string output;
        // Without an expression xmllint just parses and prints nothing, so an empty result means
        // well-formed. With count() or string() it prints a value even when no node matches.
        const std::string how = xpath.empty() ? "--noout" : "--xpath " + testkit::Quote(xpath);
        if (testkit::RunTool("xmllint " + how + " " + testkit::Quote(file), &output) != 0)
            return "<invalid>";
        while (!output.empty() && (output.back() == '\n' || output.back() == ' '))
            output.pop_back();
        return output;
    }
    // Text in angle brackets cannot be mistaken for a real answer, so a send that never came fails
    // the comparison with a clear word.
    return "<none>";
}

} // namespace capturesendtest

TEST(CaptureList, SendListsTheChosenCapturesForTheSendDialog)
{
    using namespace capturelisttest;
    using namespace captureexporttest;
    using namespace capturesendtest;
    ASSERT_TRUE(MakeUiThread());
    CVViewerMLSupport::LoadStringTable();
    ExportHost fixture("send_config.xml");
    ASSERT_TRUE(fixture.host.Started());
    // The test makes no such files: the list has to pass the paths on and not open them. The
    // number in each name shows later which capture was listed.
    for (int i = 0; i < 5; ++i)
        fixture.manager.set.Add(thumbnailhost::Wide("/captures/cap" + std::to_string(i) + ".dcm"), 1);
    CWnd parent;
    ExportList list;
    Show(parent, list);
    for (const auto& [index, flags] : {std::pair<int, UINT>{1, MK_LBUTTON}, {3, MK_LBUTTON | MK_CONTROL}}) {
        const CPoint at = list.GetItemPosition(index) + CPoint(50, 50);
        // Press and release are both sent. The release drops MK_LBUTTON but keeps MK_CONTROL, as a
        // real mouse would while the key is still held.
        list.SendMessage(WM_LBUTTONDOWN, flags, MAKELPARAM(at.x, at.y));
        list.SendMessage(WM_LBUTTONUP, flags & ~MK_LBUTTON, MAKELPARAM(at.x, at.y));
    }
    ASSERT_EQ(list.GetSelection(), std::vector<int>({1, 3}));

    struct Case {
        std::function<void()> send;
        const char* count;
        std::vector<const char*> files;
    };
    // The first case takes the selection {1, 3}, the second the whole set whatever is selected.
    // The counts are texts because Lint returns text.
    const Case cases[] = {
        {[&] { list.SendToRemoteHost(); }, "2", {"/captures/cap1.dcm", "/captures/cap3.dcm"}},
        {[&] { list.SendAllToRemoteHost(); }, "5",
         {"/captures/cap0.dcm", "/captures/cap1.dcm", "/captures/cap2.dcm", "/captures/cap3.dcm", "/captures/cap4.dcm"}},
    };
    for (const Case& c : cases) {
        c.send();
        EXPECT_EQ(Lint(fixture.studyList, ""), "");
        EXPECT_EQ(Lint(fixture.studyList, "count(/worklist/response[@component='DICOMDIR']/study/series/instance)"),
                  c.count);
        EXPECT_EQ(Lint(fixture.studyList, "string(/worklist/response/study/study_instance_uid)"),
                  base::ToNarrow(CString(kStudyUid).str(), CP_UTF8));
        EXPECT_EQ(Lint(fixture.studyList, "string(/worklist/response/study/study_key)"), "K31");
        // XPath counts from 1, hence i + 1. Comparing by position checks the order as well as the
        // paths.
        for (size_t i = 0; i < c.files.size(); ++i)
            EXPECT_EQ(Lint(fixture.studyList, "string(//instance[" + std::to_string(i + 1) + "]/file_location)"),
                      c.files[i]);
    }
    EXPECT_EQ(fixture.studyList.Count(1603), 2);

    // A study outside the main database is refused: nothing goes to the send dialog.
    MainDatabaseServer server;
    // Registered just now, so the two sends above ran without it.
    fixture.host.Lookups().SetGlobal(corbant::kGlobalInfoFromServer, static_cast<IXInfoFromServer*>(&server));
    list.SendAllToRemoteHost();
    // Still 2: the refused send added no message.
    EXPECT_EQ(fixture.studyList.Count(1603), 2);
    parent.DestroyWindow();
}
