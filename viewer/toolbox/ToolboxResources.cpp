/*
 * Makes the toolbox's tool buttons, runs their commands, and supplies the bitmaps, dialog
 * templates and drag pictures that go with them. The managers are looked up by id on each call,
 * and where one is missing the functions here mostly answer null or 0 or do nothing. The library
 * name, the bitmap module and the templates are set up on first use and kept for the life of the
 * process. Both public drag-picture functions choose a square cell of a button strip and leave the
 * scaling to one shared helper.
 */
#include "viewer/toolbox/ToolboxResources.h"

#include "Wendril/EXResMngr.h"
#include "Ylvane/XButtonBmp.h"
#include "api/config/ButtonInfo.h"
#include "api/config/LoadedModule.h"
#include "api/config/VButtonThemeTB.h"
#include "api/config/VGUIControllerManager.h"
#include "api/config/VGUIDataManager.h"
#include "api/config/VTBContainerData.h"
#include "api/config/VToolboxDataManager.h"
#include "api/host/ObjectIds.h"
#include "ui/Bitmap.h"
#include "ui/ImageList.h"
#include "ui/DC.h"
#include "ui/DialogTemplate.h"
#include "ui/SelectedObject.h"
#include "ui/User.h"
#include "ui/ResourceModule.h"
#include "ui/Wnd.h"
#include "viewer/module/ViewerObject.h"
#include "viewer/toolbox/VToolboxMoreDlg.h"
#include "viewer/toolbox/VToolboxMorePage.h"
#include "viewer/toolbox/VToolboxRecentMore.h"
#include "viewer/toolbox/VToolsInfoDlg.h"

#include <algorithm>
#include <memory>
#include <mutex>

const ResourceBitmap* HalvexToolboxBitmaps(std::size_t* count);

namespace toolbox {

// Bands start at their lower bound: 119 is band 1, 120 and 159 are band 2, 160 is band 3.
int ZoomBand(int percent)
{
    return percent < 120 ? 1 : (percent < 160 ? 2 : 3);
}

UINT BandImage(int percent, UINT band1, UINT band2, UINT band3)
{
    const int band = ZoomBand(percent);
    return band == 1 ? band1 : (band == 2 ? band2 : band3);
}

// The cast is unchecked, so the objects registered under these three ids must be CEXResMngr. A
// failed lookup comes back as null.
CEXResMngr* BandResManager(int percent)
{
    const UINT manager = BandImage(percent, corbant::kGlobalResMngrOrdinary, corbant::kGlobalResMngrHigh,
                                   corbant::kGlobalResMngrVeryHigh);
    return static_cast<CEXResMngr*>(GetViewerObject(manager));
}

CString ViewerLibraryFileName()
{
    static const CString name = [] {
        // The address of this very function identifies the module the code is linked into, so the
        // name follows the real file even if it is renamed. The fixed name serves only when none
        // can be read.
        CString own =
            GetModuleOwnFileName(base::GetModuleOfAddress(reinterpret_cast<const void*>(&ViewerLibraryFileName)));
        return own.IsEmpty() ? CString(L"Halvex.dll") : own;
    }();
    return name;
}

HINSTANCE ViewerResources()
{
    static const HINSTANCE module = [] {
        std::size_t count = 0;
        // This call fills count, so it has to be a statement of its own before the registration.
        // As nested arguments, count could be read before it was written.
        const ResourceBitmap* bitmaps = HalvexToolboxBitmaps(&count);
        return AfxRegisterResourceModule(ViewerLibraryFileName(), bitmaps, count);
    }();
    return module;
}

void RegisterToolboxTemplates()
{
    static std::once_flag once;
    // A thread arriving during the first call waits until the templates are registered. If the
    // registration throws, the flag stays unset and the next call tries again.
    std::call_once(once, [] {
        const DWORD popup = WS_POPUP | WS_CAPTION | WS_SYSMENU;
        CDialogTemplate more(L"", popup, 0, 0, 295, 122, L"Tahoma", 10);
        // The tab control covers the dialog's whole area, so its size must change together with
        // the template's.
        more.Control(L"", CVToolboxMoreDlg::kTabControl, L"SysTabControl32", WS_VISIBLE | WS_TABSTOP, 0, 0, 295, 122);
        AfxRegisterDialogTemplate(CVToolboxMoreDlg::kTemplate, more);
        AfxRegisterDialogTemplate(CVToolboxMorePage::kTemplate,
                                  CDialogTemplate(L"", WS_CHILD, 0, 0, 187, 98, L"Tahoma", 9));
        AfxRegisterDialogTemplate(CVToolboxRecentMore::kTemplate,
                                  CDialogTemplate(L"", WS_POPUP, 0, 0, 40, 60, L"Tahoma", 9));
        CDialogTemplate info(L"", popup, 0, 0, 107, 239, L"Tahoma", 9);
        info.Control(L"", CVToolsInfoDlg::kTabControl, L"SysTabControl32", WS_VISIBLE | WS_TABSTOP, 0, 0, 107, 239);
        AfxRegisterDialogTemplate(CVToolsInfoDlg::kTemplate, info);
    });
}

namespace {

// Unchecked cast: T must be the type registered under the id. Null passes through, and the callers
// test for it.
template <typename T>
T* ToolboxViewerObject(UINT id)
{
    return static_cast<T*>(GetViewerObject(id));
}

} // namespace

// Builds a button from the registry's record of the tool. The caller owns the result; null means
// an unregistered tool, no parent, no registry or a failed window creation.
std::unique_ptr<CXButtonBmp> MakeToolButton(CWnd* parent, HINSTANCE module, UINT toolId, int percent, bool mask)
{
    auto* registry = ToolboxViewerObject<CVGUIDataManager>(corbant::kViewerGUIDataManager);
    _BUTTON_INFO* info = registry != nullptr ? registry->GetBtnInfo(module, toolId) : nullptr;
    if (info == nullptr || parent == nullptr)
        return nullptr;
    auto button = std::make_unique<CXButtonBmp>(-1);
    // A tool's button is always a shown child of its bar, whatever else its style says.
    if (!button->Create(info->Caption, info->Style | WS_CHILD | WS_VISIBLE, CRect(), parent, toolId))
        return nullptr;
    auto theme = std::make_unique<CVButtonThemeTB>(percent);
    theme->SetBkColor(kBackground);
    button->SetTheme(theme.release()); // the button takes its theme
    if (mask)
        button->SetMask(kToolMask);
    button->SetHInstance(module);
    button->SetBtnState(info->ImageMask);
    button->SetImgOrder(1);
    // The refresh button alone takes its enabled state from the data manager, and starts disabled
    // when there is none.
    if (toolId == kRefreshTool) {
        auto* data = ToolboxViewerObject<CVToolboxDataManager>(corbant::kViewerToolboxDataManager);
        button->EnableWindow(data != nullptr && data->GetEnalbeRefreshBtn() != 0 ? TRUE : FALSE);
    }
    return button;
}

// Bit 4 of the button style marks a radio tool: style 6 has it, style 3 does not. Null counts as
// no radio button.
bool IsRadioToolButton(const CXButtonBase* button)
{
    return button != nullptr && (button->GetBtnStyle() & 4) != 0;
}

// Passes the command to the controller of the tool's module and returns its answer, or 0 when the
// module has no controller.
int RunToolboxTool(CWnd* window, HINSTANCE module, UINT toolId, bool radio)
{
    auto* controllers = ToolboxViewerObject<CVGUIControllerManager>(corbant::kViewerGUIControllerManager);
    CVGUIController* controller = controllers != nullptr ? controllers->GetGUIController(module) : nullptr;
    if (controller == nullptr)
        return 0;
    const int answer = controller->OnCmd(window != nullptr ? window->GetSafeHwnd() : nullptr, module, toolId);
    // The radio selection moves only after the controller has answered 1; any other answer leaves
    // the selected tool as it was. A missing container skips the selection but does not change the
    // answer.
    if (answer == 1 && radio) {
        auto* data = ToolboxViewerObject<CVToolboxDataManager>(corbant::kViewerToolboxDataManager);
        if (CVTBContainerData* container = data != nullptr ? data->GetTBContainerData() : nullptr)
            container->SelectRadioBtn(module, toolId);
    }
    return answer;
}

void RecordRecentTool(HINSTANCE module, UINT toolId)
{
    if (auto* data = ToolboxViewerObject<CVToolboxDataManager>(corbant::kViewerToolboxDataManager))
        data->AddRecentBtn(module, toolId);
}

HINSTANCE ModuleOfToolFile(const CString& fileName)
{
    return FindLoadedModule(fileName);
}

} // namespace toolbox

namespace toolbox {

// One cell of a strip, scaled to side by side, as the only picture of the image list.
bool MakeCellDragImage(CImageList& images, HBITMAP strip, const CRect& cell, int side)
{
    if (cell.IsRectEmpty())
        return false;
    CDC screen;
    // This context comes from GetDC and must go back through ReleaseDC. It is detached below so
    // that the CDC destructor does not delete it.
    screen.Attach(::GetDC(nullptr));
    CDC source;
    CDC target;
    source.CreateCompatibleDC(&screen);
    target.CreateCompatibleDC(&screen);
    CBitmap picture;
    // Compatible with the screen, not with target: a new memory context holds a monochrome bitmap,
    // and a picture made from it would lose its colours.
    picture.CreateCompatibleBitmap(&screen, side, side);
    {
        // The picture leaves its context before the image list takes it.
        const CSelectedObject sourceScope(source.GetSafeHdc(), strip);
        const CSelectedObject targetScope(target.GetSafeHdc(), picture.GetSafeHandle());
        target.SetStretchBltMode(HALFTONE);
        target.StretchBlt(0, 0, side, side, &source, cell.left, cell.top, cell.Width(), cell.Height(), SRCCOPY);
    }
    ::ReleaseDC(nullptr, screen.Detach());
    // The list starts empty and grows by one picture.
    images.Create(side, side, 255, 0, 1);
    // Pixels of the mask colour become transparent. Add answers a negative index on failure, and
    // the list is then deleted so that the caller is not left with an empty one.
    if (images.Add(&picture, kToolMask) < 0) {
        images.DeleteImageList();
        return false;
    }
    return true;
}

bool MakeToolDragImage(CImageList& images, const _BUTTON_INFO& info, int percent, int side)
{
    // The old list goes before any check, so a false answer leaves no earlier picture behind.
    images.DeleteImageList();
    // The large strip serves 101 to 159 percent. Other zooms, and tools without a large strip, use
    // the ordinary one.
    const bool large = percent > 100 && percent < 160;
    auto* strip = static_cast<HBITMAP>(large && info.BitmapLarge != nullptr ? info.BitmapLarge : info.Bitmap);
    BITMAP shape{};
    if (strip == nullptr || side <= 0 || ::GetObject(strip, sizeof(shape), &shape) == 0)
        return false;
    // The strip holds one picture per state flag (1, 2, 4, 8, 16) that is set.
    int pictures = 0;
    for (DWORD bit = 1; bit <= 16; bit <<= 1)
        pictures += (info.ImageMask & bit) != 0 ? 1 : 0;
    // Pictures are stacked, so the height of one is the strip's height over their number. Mask 11
    // sets flags 1, 2 and 8, and a strip 96 high gives cells of 32. The lower bound of 1 avoids
    // dividing by zero when no flag is set.
    const int cell = shape.bmHeight / std::max(1, pictures);
    if (cell <= 0)
        return false;
    // ImageIndex counts square cells across the top row: with cells of 32, index 2 covers columns
    // 64 up to 96 and rows 0 up to 32.
    return MakeCellDragImage(images, strip, CRect(cell * info.ImageIndex, 0, cell * (info.ImageIndex + 1), cell), side);
}

bool MakeStripDragImage(CImageList& images, HBITMAP strip, int side)
{
    images.DeleteImageList();
    BITMAP shape{};
    if (strip == nullptr || side <= 0 || ::GetObject(strip, sizeof(shape), &shape) == 0)
        return false;
    // The strip is taken as a single column of square pictures, and the top one is used: 24 by 72
    // gives the upper 24 by 24.
    return MakeCellDragImage(images, strip, CRect(0, 0, shape.bmWidth, shape.bmWidth), side);
}

} // namespace toolbox
