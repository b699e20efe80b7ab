// The view's copies to the clipboard: the image alone, the view as shown, a region of the image,
// and the screen captures of its image set, monitor or all screens.
#include "api/render2d/VView.h"

#include "api/annotation/AnnotationToolIds.h"
#include "api/config/VStateVariablesManager.h"
#include "api/framework/CorbantEntry.h"
#include "api/framework/IVParameter.h"
#include "api/framework/VDib.h"
#include "api/framework/VParamIDGen.h"
#include "api/host/IVLayoutManager.h"
#include "api/host/IVRelationManager.h"
#include "api/host/ObjectIds.h"
#include "api/render2d/VWnd.h"
#include "api/video/VClipBoard.h"
#include "ui/BitmapDC.h"
#include "ui/ClientDC.h"

#include <algorithm>
#include <cstdlib>

namespace vviewclipboard {

// The number stored under this id is added to the component id to find the view's bitmap under
// kImageBitmap.
constexpr unsigned int kImageOffset = 10419;
constexpr unsigned int kImageBitmap = 10410;

// The "2D" settings an as-shown copy takes from their capture counterparts (source, target).
constexpr unsigned int kCaptureSettings[][2] = {
    {31085, 31082}, {31084, 31078}, {31088, 31083}, {31087, 31081}, {31076, 31079}};

// Gives null when the relation manager or the root view is missing; ClipboardPicture accepts that
// null and reports itself as not ready.
CVWnd* ClipboardRootWindow(CVView* view)
{
    auto* relations = GetViewerObject<IVRelationManager>(corbant::kViewerRelationManager);
    auto* root = dynamic_cast<CVView*>(view->GetRoot());
    return relations != nullptr && root != nullptr ? relations->GetWnd(root, 0) : nullptr;
}

// A black picture of the size, compatible with the window, for a copy to the clipboard; none is
// made without a window.
class ClipboardPicture {
public:
    // The constructor cannot return a failure, so callers must test IsReady before they draw or
    // call ToClipboard.
    ClipboardPicture(CWnd* window, int width, int height)
        : m_window(window), m_canvas(m_window, window != nullptr ? width : 0, height)
    {
        if (!m_canvas.IsReady())
            return;
        m_canvas.bitmap().SetBitmapDimension(width, height);
        m_canvas.dc().FillSolidRect(0, 0, width, height, RGB(0, 0, 0));
    }
    bool IsReady() const { return m_canvas.IsReady(); }
    CDC& dc() { return m_canvas.dc(); }
    // The clipboard takes only a bitmap no context holds.
    void ToClipboard()
    {
        m_canvas.Deselect();
        CVClipBoard::AddDDB(&m_canvas.bitmap());
    }

private:
    // Must stay declared before the canvas, which is built from this context: members are
    // constructed in declaration order and destroyed in reverse.
    CClientDC m_window;
    CBitmapDC m_canvas;
};

} // namespace vviewclipboard

// Types 2, 4 and 5 capture the pane that holds this view, while 1 and 3 draw the view again into a
// memory picture of its own size. Any other type does nothing.
int CVView::Copy2ClipBoard(int type)
{
    if (CVClipBoard::CanClipBoardCopy() == 0)
        return 0;
    if (type == 2 || type == 4 || type == 5) {
        auto* layout = GetViewerObject<IVLayoutManager>(corbant::kViewerLayoutManager);
        CVDisplay* pane = layout != nullptr ? layout->FindPaneOf(this) : nullptr;
        if (pane == nullptr)
            return 0;
        CVClipBoard::Capture(type, pane);
        return 1;
    }
    if (type != 1 && type != 3)
        return 0;
    vviewclipboard::ClipboardPicture picture(vviewclipboard::ClipboardRootWindow(this), m_position.Width(),
                                             m_position.Height());
    if (!picture.IsReady())
        return 0;
    if (type == 1) {
        DrawImageOnly(&picture.dc());
    } else {
        auto* root = dynamic_cast<CVView*>(GetRoot());
        // The flag is set on the root and covers just the drawing; it has to be cleared again or
        // later painting would still run as a capture.
        if (root != nullptr)
            root->SetCaptureFlag(1);
        DrawAsShown(&picture.dc());
        if (root != nullptr)
            root->SetCaptureFlag(0);
    }
    picture.ToClipboard();
    return 0;
}

// Draws the whole image first and then cuts the region out of it, so the rectangle is measured
// from the top left corner of the view's picture.
int CVView::CopyRegion2ClipBoard(CRect rect)
{
    CVWnd* window = vviewclipboard::ClipboardRootWindow(this);
    vviewclipboard::ClipboardPicture whole(window, m_position.Width(), m_position.Height());
    if (!whole.IsReady())
        return 0;
    DrawImageOnly(&whole.dc());
    // The rectangle may have been dragged in any direction. Corners (80, 60) and (20, 10) give
    // left 20, top 10, width 60 and height 50.
    const int left = std::min(rect.left, rect.right);
    const int top = std::min(rect.top, rect.bottom);
    const int width = std::abs(rect.right - rect.left);
    const int height = std::abs(rect.bottom - rect.top);
    vviewclipboard::ClipboardPicture region(window, width, height);
    if (!region.IsReady())
        return 0;
    // Source and target have the same size, so nothing is scaled.
    region.dc().StretchBlt(0, 0, width, height, &whole.dc(), left, top, width, height, SRCCOPY);
    region.ToClipboard();
    return 0;
}

// Fetches the finished bitmap from the parameter set instead of running Draw, so the components
// are not drawn again. A return of 0 leaves the context untouched.
int CVView::DrawImageOnly(CDC* dc)
{
    IVParameter* params = GetParameterSet();
    if (dc == nullptr || params == nullptr)
        return 0;
    // Stays 0 if no offset is stored. Component 3 with an offset of 4 reads the bitmap with index
    // 7.
    int offset = 0;
    params->GetParam(CVParamIDGen::GenID(CString(), 0, vviewclipboard::kImageOffset, -1), &offset, nullptr);
    CVDib dib;
    if (params->GetParam(CVParamIDGen::GenID(CString(), 0, vviewclipboard::kImageBitmap, GetComponentID() + offset),
                         &dib, nullptr) != 2)
        return 0;
    dib.Draw(dc, CPoint(0, 0), dib.GetDimensions());
    dib.FlushData();
    return 2;
}

// Lends the capture values to the normal settings for one Draw and then puts the old ones back.
// Without a root parameter set it draws with the settings as they are.
int CVView::DrawAsShown(CDC* dc)
{
    auto* root = dynamic_cast<CVView*>(GetRoot());
    IVParameter* params = root != nullptr ? root->GetParameterSet() : nullptr;
    if (dc == nullptr)
        return 0;
    if (params == nullptr)
        return Draw(dc);
    // The size and both loops must match the number of rows in kCaptureSettings.
    int kept[5] = {};
    for (int i = 0; i < 5; ++i) {
        const auto& pair = vviewclipboard::kCaptureSettings[i];
        int source = 0;
        params->GetParam(CVParamIDGen::GenID(L"2D", 0, pair[0], -1), &source, nullptr);
        // The old target value has to be read before the next line overwrites it. For the first
        // row, 31082 is saved, takes the value of 31085, and gets its own value back after Draw.
        // No id is both source and target, so the rows do not affect each other.
        params->GetParam(CVParamIDGen::GenID(L"2D", 0, pair[1], -1), &kept[i], nullptr);
        params->SetParam(CVParamIDGen::GenID(L"2D", 0, pair[1], -1), &source, nullptr);
    }
    const int result = Draw(dc);
    for (int i = 0; i < 5; ++i)
        params->SetParam(CVParamIDGen::GenID(L"2D", 0, vviewclipboard::kCaptureSettings[i][1], -1), &kept[i], nullptr);
    return result;
}

// This handler and the four after it ignore their arguments and differ just in the type they pass,
// 1 to 5.
int CVView::ActionCopyToClipboardImageOnly(UINT, int)
{
    return Copy2ClipBoard(1);
}

int CVView::ActionCopyToClipboardImageSet(UINT, int)
{
    return Copy2ClipBoard(2);
}

int CVView::ActionCopyToClipboardAsShown(UINT, int)
{
    return Copy2ClipBoard(3);
}

int CVView::ActionCopyToClipboardMonitor(UINT, int)
{
    return Copy2ClipBoard(4);
}

int CVView::ActionCopyToClipboardAllScreen(UINT, int)
{
    return Copy2ClipBoard(5);
}

// Copies nothing itself: it makes the region tool the current state of the tool group. The state
// is the tool's full generated id, not its bare number.
int CVView::ActionCopyToClipboardRegion(UINT, int)
{
    auto* manager = GetViewerObject<CVStateVariablesManager>(corbant::kViewerStateVariablesManager);
    if (manager == nullptr)
        return 0;
    std::uint64_t state = CVParamIDGen::GenID(L"BASIC", corbant::kToolCopyRegion);
    int value = 1;
    manager->SetParam(CVParamIDGen::GenID(L"BASIC", corbant::kToolGroup), &state, &value);
    return 2;
}
