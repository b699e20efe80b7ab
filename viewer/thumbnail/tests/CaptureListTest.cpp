// The capture list over a capture set of secondary-capture files made at test time: paging as
// captures arrive, control, shift and right clicks, the save formats greyed by frame count,
// and deletes that leave the selection empty, as one table of steps.
#include "viewer/thumbnail/tests/ThumbnailTestHost.h"

#include "Ylvane/XMsgBox.h"
#include "api/host/IXCaptureManager.h"
#include "ui/Bitmap.h"
#include "ui/ImageList.h"
#include "ui/Menu.h"
#include "ui/UiThread.h"
#include "ui/WinApp.h"
#include "ui/WinStyles.h"
#include "viewer/module/ViewerMLSupport.h"
#include "viewer/thumbnail/VThumbnaillist4Capture.h"

#include <functional>

namespace capturelisttest {

// Captures of the "Presentation" set: a file, a frame count and a 100 x 100 picture each.
class CaptureSet : public IXCaptureSet {
public:
    CaptureSet() { images.Create(100, 100, ILC_COLOR32, 0, 4); }
    CString GetName() override { return L"Presentation"; }
    int AddImage(CString, CDcmObject*, const _CAPTURE_IMAGE_HEADER&, const unsigned char*) override { return 0; }
    int GetCount() override { return static_cast<int>(frames.size()); }
    CImageList* GetImageList(int) override { return &images; }
    CString GetFilePath(int index) override { return files.at(static_cast<size_t>(index)); }
    int GetFrameCount(int index) override { return frames.at(static_cast<size_t>(index)); }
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
        while (!frames.empty())
            RemoveCapture(static_cast<int>(frames.size()) - 1);
    }
    void Add(const CString& file, int frameCount)
    {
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
    IXCaptureSet* GetSet(CString name) override { return name == L"Presentation" ? &set : nullptr; }
    CaptureSet set;
};

void Pump()
{
    for (int i = 0; i < 5; ++i)
        AfxPumpPendingMessages();
}

struct Shown {
    CWnd parent;
    CVThumbnaillist4Capture list;
    Shown()
    {
        parent.CreateEx(0, AfxRegisterWndClass(0), L"bar", WS_POPUP | WS_VISIBLE, 0, 0, 1000, 110, nullptr, nullptr);
        list.m_strCaptureSetName = L"Presentation";
        list.SetOrientation(0);
        list.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 1000, 110), &parent, 2004);
    }
    ~Shown()
    {
        list.DestroyWindow();
        parent.DestroyWindow();
    }
    void Paint()
    {
        list.Invalidate();
        list.UpdateWindow();
        Pump();
    }
    void Click(UINT message, UINT flags, int index)
    {
        const CPoint at = index >= 0 ? list.GetItemPosition(index) + CPoint(50, 50) : CPoint(995, 105);
        list.SendMessage(message, flags, MAKELPARAM(at.x, at.y));
        Pump();
    }
};

// Whether the command of the context menu's popup at position is greyed.
bool Greyed(CMenu& menu, int popup, UINT command)
{
    CMenu* sub = menu.GetSubMenu(popup);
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
    host.Lookups().SetGlobal(corbant::kGlobalCaptureManager, &manager);
    Shown shown;
    ASSERT_NE(shown.list.GetSafeHwnd(), nullptr);
    CVThumbnaillist4Capture& list = shown.list;
    const CString path = thumbnailhost::Wide(file.string());
    auto arrive = [&](int count, int frames) {
        for (int i = 0; i < count; ++i)
            manager.set.Add(path, frames);
        shown.Paint();
    };
    using Selection = std::vector<int>;
    struct Step {
        const char* what;
        std::function<void()> act;
        std::function<void()> check;
    };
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
             EXPECT_EQ(list.GetFirstVisible(), 20);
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
             CMenu menu;
             EXPECT_FALSE(list.BuildContextMenu(menu));
         }},
        {"a still: stills on, movie greyed", [&] { shown.Click(WM_LBUTTONDOWN, MK_LBUTTON, 1); },
         [&] {
             CMenu menu;
             ASSERT_TRUE(list.BuildContextMenu(menu));
             EXPECT_FALSE(Greyed(menu, 1, Cmd::kCmdSaveJpg));
             EXPECT_FALSE(Greyed(menu, 1, Cmd::kCmdSaveDicom));
             EXPECT_TRUE(Greyed(menu, 1, Cmd::kCmdSaveAvi));
             EXPECT_TRUE(Greyed(menu, 2, Cmd::kCmdSaveAllAvi));
         }},
        {"a movie of three frames: movie on, stills greyed",
         [&] {
             manager.set.frames[3] = 3;
             shown.Click(WM_LBUTTONDOWN, MK_LBUTTON, 3);
         },
         [&] {
             CMenu menu;
             ASSERT_TRUE(list.BuildContextMenu(menu));
             EXPECT_TRUE(Greyed(menu, 1, Cmd::kCmdSaveJpg));
             EXPECT_TRUE(Greyed(menu, 1, Cmd::kCmdSaveBmp));
             EXPECT_TRUE(Greyed(menu, 1, Cmd::kCmdSaveTiff));
             EXPECT_FALSE(Greyed(menu, 1, Cmd::kCmdSaveDicom));
             EXPECT_FALSE(Greyed(menu, 1, Cmd::kCmdSaveAvi));
             // Of all captures one has frames: neither stills nor movies for all.
             EXPECT_TRUE(Greyed(menu, 2, Cmd::kCmdSaveAllJpg));
             EXPECT_TRUE(Greyed(menu, 2, Cmd::kCmdSaveAllAvi));
             EXPECT_FALSE(Greyed(menu, 2, Cmd::kCmdSaveAllDicom));
         }},
        {"two frames in a selection of two grey both kinds",
         [&] {
             manager.set.frames[4] = 2;
             shown.Click(WM_LBUTTONDOWN, MK_LBUTTON | MK_CONTROL, 4);
             shown.Click(WM_LBUTTONDOWN, MK_LBUTTON | MK_CONTROL, 5);
             shown.Click(WM_LBUTTONDOWN, MK_LBUTTON | MK_CONTROL, 3);
         },
         [&] {
             ASSERT_EQ(list.GetSelection(), Selection({4, 5}));
             CMenu menu;
             ASSERT_TRUE(list.BuildContextMenu(menu));
             EXPECT_TRUE(Greyed(menu, 1, Cmd::kCmdSaveJpg));
             EXPECT_TRUE(Greyed(menu, 1, Cmd::kCmdSaveAvi));
         }},
        {"delete removes the selected, the highest first, and leaves no selection",
         [&] { list.DeleteSelectedCaptures(); shown.Paint(); },
         [&] {
             EXPECT_EQ(manager.set.removed, Selection({5, 4}));
             EXPECT_TRUE(list.GetSelection().empty());
             EXPECT_EQ(manager.set.GetCount(), 19);
         }},
        {"a second delete removes nothing", [&] { list.DeleteSelectedCaptures(); shown.Paint(); },
         [&] {
             EXPECT_EQ(manager.set.removed, Selection({5, 4}));
             EXPECT_EQ(manager.set.GetCount(), 19);
         }},
        {"the Delete key asks, and Cancel keeps everything",
         [&] {
             CXMsgBox::SetAnswerHook([](const CString& text, int type) {
                 EXPECT_EQ(type, 0);
                 EXPECT_FALSE(text.IsEmpty());
                 return 2;
             });
             shown.Click(WM_LBUTTONDOWN, MK_LBUTTON, 0);
             MSG key{shown.list.GetSafeHwnd(), WM_KEYDOWN, 46, 0, 0, {0, 0}};
             EXPECT_TRUE(list.PreTranslateMessage(&key));
         },
         [&] { EXPECT_EQ(manager.set.GetCount(), 19); }},
        {"and OK deletes", [&] {
             CXMsgBox::SetAnswerHook([](const CString&, int) { return 1; });
             MSG key{shown.list.GetSafeHwnd(), WM_KEYDOWN, 46, 0, 0, {0, 0}};
             EXPECT_TRUE(list.PreTranslateMessage(&key));
             CXMsgBox::SetAnswerHook(nullptr);
         },
         [&] {
             EXPECT_EQ(manager.set.GetCount(), 18);
             EXPECT_TRUE(list.GetSelection().empty());
         }},
        {"delete all", [&] { list.DeleteAllCaptures(); shown.Paint(); },
         [&] {
             EXPECT_EQ(manager.set.GetCount(), 0);
             EXPECT_EQ(list.GetFirstVisible(), 0);
         }},
    };
    CVViewerMLSupport::LoadStringTable();
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.act();
        step.check();
    }
    CVViewerMLSupport::UnloadStringTable();
}
