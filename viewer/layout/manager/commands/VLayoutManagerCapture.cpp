// Screen captures: the active virtual monitor, its monitor, all monitors, or a tiled
// presentation of the image sets of the active monitor, added as secondary-capture images to
// a capture set of the capture manager.
#include "viewer/layout/VLayoutManager.h"
#include "viewer/layout/manager/core/VLayoutCore.h"
#include "viewer/layout/manager/commands/VLayoutCommands.h"
#include "viewer/layout/manager/protocols/VLayoutProtocols.h"
#include "viewer/layout/manager/monitors/VLayoutMonitors.h"
#include "viewer/layout/manager/studies/VLayoutStudies.h"

#include "Ambrel/DcmApp.h"
#include "Ambrel/DcmObject.h"
#include "api/framework/CorbantEntry.h"
#include "api/host/ObjectIds.h"
#include "api/framework/WindowHelpers.h"
#include "api/host/IXCaptureManager.h"
#include "api/host/ViewCommandIds.h"
#include "Ylvane/IXMonitorManager.h"
#include "Ylvane/XMsgBox.h"
#include "api/instance/LImage.h"
#include "api/instance/VDataInstanceInfo.h"
#include "api/render3d/VDataUnit.h"
#include "ui/Bitmap.h"
#include "ui/Gdi.h"
#include "ui/ScreenGrab.h"
#include "viewer/module/VViewerFrm.h"
#include "viewer/module/ViewerMLSupport.h"
#include "viewer/viewmodel/VParamLayout.h"
#include "viewer/thumbnail/VThumbnailContainer.h"
#include "viewer/vmonitor/VVirtualMonitor.h"
#include "viewer/workflow/VDlgCapturePresentation.h"
#include "api/host/LayoutQueryIds.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace vlayoutmanagercapture {

// Id of the text ShowCapturePresentation puts in its message box when the "Presentation" set is
// missing or holds no images.
constexpr UINT kTextNoPresentationCaptures = 1542;

// DICOM tags packed as group in the high 16 bits and element in the low 16 bits: 0x00200037 is
// (0020,0037). ActiveImageAttributes removes the first two from its copy and overwrites the third.
constexpr unsigned long kImageOrientation = 0x00200037;
constexpr unsigned long kImagePosition = 0x00200032;
constexpr unsigned long kModality = 0x00080060;

// One screen area as 32-bit pixels, or one tile of a presentation. Compose reads width * height *
// 4 bytes from bgra without checking its size, so the three must agree unless empty is set.
struct Grab {
    std::vector<unsigned char> bgra; // top row first
    int width = 0;
    int height = 0;
    bool empty = false; // a cell without data: not drawn, but it keeps its place
};

// Both lookups below can yield null, and their callers in this file test for it before use.
IXMonitorManager* Monitors()
{
    return GetGlobalObject<IXMonitorManager>(corbant::kGlobalMonitorManager);
}

IXCaptureManager* Captures()
{
    return GetGlobalObject<IXCaptureManager>(corbant::kGlobalCaptureManager);
}

// An empty rectangle counts as nothing rather than as a point, so a union can start from
// {0,0,0,0}. Joined with {1920,0,3840,1080} that start gives {1920,0,3840,1080}; plain minimums
// would pull the left edge to 0 and take in a screen that was not asked for.
RECT Union(const RECT& a, const RECT& b)
{
    if (a.right <= a.left || a.bottom <= a.top)
        return b;
    if (b.right <= b.left || b.bottom <= b.top)
        return a;
    return RECT{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                std::max(a.bottom, b.bottom)};
}

// The gate of CaptureScreenRect: a kind outside these values is refused there even when its
// rectangle is good, 10145 or 10167 for example.
bool IsCaptureKind(int kind)
{
    return (kind >= 10141 && kind <= 10144) || kind == 10156 || kind == 10166 || (kind >= 10168 && kind <= 10170);
}

// The kind written with the capture.
CString KindText(int kind)
{
    // The delayed kinds that CaptureArea knows are not named here, so their captures are added
    // with an empty text.
    switch (kind) {
    case corbant::kCaptureImageSet:
        return L"ImageSet";
    case corbant::kCaptureMonitor:
        return L"Monitor";
    case corbant::kCaptureAllMonitors:
        return L"All";
    default:
        return CString();
    }
}

// Reorders the bytes and drops the fourth: 10,20,30,255 becomes 30,20,10. The result has no
// padding at the row ends, so its size is exactly width * height * 3.
std::vector<unsigned char> ToRGB(const std::vector<unsigned char>& bgra, int width, int height)
{
    std::vector<unsigned char> rgb(static_cast<size_t>(width) * static_cast<size_t>(height) * 3);
    // Both bounds are tested, so a source shorter than width * height * 4 ends the loop early and
    // leaves the remaining pixels black.
    for (size_t i = 0, o = 0; i + 3 < bgra.size() && o + 2 < rgb.size(); i += 4, o += 3) {
        rgb[o] = bgra[i + 2];
        rgb[o + 1] = bgra[i + 1];
        rgb[o + 2] = bgra[i];
    }
    return rgb;
}

_CAPTURE_IMAGE_HEADER HeaderOf(int width, int height)
{
    _CAPTURE_IMAGE_HEADER header;
    header.Width = width;
    header.Height = height;
    return header;
}

// The bitmap holds the capture from now on, as a 32-bit section of its size.
void CopyIntoBitmap(CBitmap* bitmap, const std::vector<unsigned char>& bgra, int width, int height)
{
    if (bitmap == nullptr)
        return;
    // The old bitmap goes before the new section exists; if the section can't be created, the
    // caller's object is left without a bitmap.
    bitmap->DeleteObject();
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    // A negative height makes the section top-down, matching the pixels, whose first row is the
    // top one. With a positive height the picture would stand on its head.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP section = ::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (section == nullptr || bits == nullptr)
        return;
    // Rows of 32-bit pixels need no alignment padding, so one copy covers the whole picture; the
    // minimum keeps it within both buffers.
    std::memcpy(bits, bgra.data(), std::min(bgra.size(), static_cast<size_t>(width) * height * 4));
    // Attach hands the section to the caller's bitmap object, so it must not be deleted here.
    bitmap->Attach(section);
}

// The cells in collected order from the top left, rows of n, on black; false when fewer cells
// were collected than the grid needs.
bool Compose(const std::vector<Grab>& cells, int rows, int columns, std::vector<unsigned char>& bgra, int& width,
             int& height)
{
    // Cells beyond the grid do not fail the call; only too few do. A 2 by 3 grid needs 6 cells.
    const size_t needed = static_cast<size_t>(rows) * static_cast<size_t>(columns);
    if (rows < 1 || columns < 1 || cells.size() < needed)
        return false;
    width = 0;
    height = 0;
    // The first row alone sets the width and the first column alone the height. With 2 rows of 3
    // columns the widths come from cells 0, 1 and 2, the heights from cells 0 and 3.
    for (int c = 0; c < columns; ++c)
        width += cells[static_cast<size_t>(c)].width;
    for (int r = 0; r < rows; ++r)
        height += cells[static_cast<size_t>(r) * static_cast<size_t>(columns)].height;
    if (width <= 0 || height <= 0)
        return false;
    // Zero bytes are black, so whatever no cell covers, including the place of an empty cell,
    // stays black.
    bgra.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0);
    int x = 0;
    int y = 0;
    for (const Grab& cell : cells) {
        for (int row = 0; !cell.empty && row < cell.height && y + row < height; ++row) {
            // A cell wider than the room left in its row is cut at the right edge; otherwise its
            // pixels would run on into the next line of the picture.
            const int span = std::min(cell.width, width - x);
            if (span > 0)
                std::memcpy(bgra.data() + (static_cast<size_t>(y + row) * width + x) * 4,
                            cell.bgra.data() + static_cast<size_t>(row) * cell.width * 4,
                            static_cast<size_t>(span) * 4);
        }
        // The position moves on for empty cells too, which keeps the later ones in their places. A
        // row ends once its cells fill the width: with three cells of 400 on a width of 1200, x
        // goes 400, 800, 1200 and back to 0, and y grows by the height of the third cell.
        x += cell.width;
        if (x >= width) {
            x = 0;
            y += cell.height;
        }
    }
    return true;
}

} // namespace vlayoutmanagercapture

// p1 points to the kind, and the same int takes the answer: it becomes 1 once something was
// captured. p2 is an optional study UID, p3 an optional bitmap. Kinds 10156 and 10170 are tiled by
// CapturePresentation, the others copied as one rectangle by CaptureScreenRect.
int CVLayoutCommands::Capture(void* p1, void* p2, void* p3)
{
    if (p1 == nullptr)
        return 1;
    int* kind = static_cast<int*>(p1);
    auto* filter = static_cast<CString*>(p2);
    auto* bitmap = static_cast<CBitmap*>(p3);
    // Nothing captured (an empty area, a kind without one) leaves the kind and the tab alone.
    if (*kind == 10156 || *kind == 10170) {
        if (CapturePresentation(*kind) == 0)
            return 0;
    } else if (CaptureScreenRect(*kind, CaptureArea(*kind), bitmap) == 0) {
        return 0;
    }
    *kind = 1;
    // With both a UID and a bitmap the bars keep their tab. Otherwise tab 1 is selected, in the
    // bars that show the study of filter, or in all bars when filter is null or empty, as
    // SelectStudyTab reads it.
    if (filter == nullptr || bitmap == nullptr) {
        int tab = 1;
        DoCommand(corbant::kLayoutSelectStudyTab, &tab, filter, nullptr);
    }
    return 1;
}

// Gives the rectangle to copy in screen coordinates. It stays empty when the kind has no area here
// or when the monitor it needs can't be found.
RECT CVLayoutCommands::CaptureArea(int kind) const
{
    using namespace vlayoutmanagercapture;
    RECT area{0, 0, 0, 0};
    const CVVirtualMonitor* active = m_manager.GetVirtualMonitor(m_manager.GetActiveIndex());
    IXMonitorManager* monitors = Monitors();
    switch (kind) {
    case corbant::kCaptureImageSet:
    case corbant::kCaptureImageSetDelayed: {
        if (active == nullptr)
            break;
        for (int e = 0; e < active->GetInfo().GetCount(); ++e) {
            const RECT toolbar = active->GetInfo().GetToolbarRect(e);
            const RECT pane = active->GetInfo().GetPaneRect(e);
            // A toolbar and the pane below it are taken as one piece: toolbar {0,0,500,24} and
            // pane bottom 600 give {0,0,500,600}.
            area = Union(area, RECT{toolbar.left, toolbar.top, toolbar.right, pane.bottom});
        }
        // The pane rectangles are relative to the frame's client area, so the finished union is
        // moved to the screen in one step. The monitor rectangles of the other kinds are used as
        // they come.
        if (CVViewerFrm* frame = m_manager.FindViewerFrame(active->GetFirstMonitor());
            frame != nullptr && frame->GetSafeHwnd())
            frame->ClientToScreen(&area);
        break;
    }
    case corbant::kCaptureMonitor:
    case corbant::kCaptureMonitorDelayed:
        if (IXMonitor* monitor =
                active != nullptr && monitors != nullptr ? monitors->GetMonitor(active->GetFirstMonitor()) : nullptr)
            monitor->GetMonitorRect(&area);
        break;
    case corbant::kCaptureAllMonitors:
    case corbant::kCaptureAllMonitorsDelayed:
        for (int i = 0; monitors != nullptr && i < monitors->GetScreenRectCount(); ++i)
            area = Union(area, monitors->GetScreenRect(i));
        break;
    default:
        break;
    }
    return area;
}

// A copy of the active image's attributes as a secondary capture's; null when no image is
// shown. The capture is a picture of the screen, not a plane of the patient: it carries no
// orientation or position of the source.
std::unique_ptr<CDcmObject> CVLayoutCommands::ActiveImageAttributes()
{
    using namespace vlayoutmanagercapture;
    // Stays null when the query finds no active unit; each later step passes that null on, so the
    // function ends with a null copy instead of failing.
    CVDataUnit* unit = nullptr;
    m_manager.GetValue(corbant::kQueryActiveDataUnitValue, &unit, nullptr);
    CVDataInstanceInfo* instance = unit != nullptr ? unit->GetInstanceInfo(0u) : nullptr;
    CLImage* image = instance != nullptr ? instance->GetImageData() : nullptr;
    CDcmObject* source = image != nullptr ? image->GetDcmObject() : nullptr;
    std::unique_ptr<CDcmObject> copy;
    // The copy is made through the host's toolkit application, which knows the dictionary.
    CDcmApp* app = GetGlobalObject<CDcmApp>(corbant::kGlobalDcmApp);
    if (source != nullptr && app != nullptr) {
        copy = std::make_unique<CDcmObject>();
        // A failed duplicate is thrown away, so the caller gets either a complete attribute set or
        // null, never a partial one.
        if (source->Duplicate(copy.get(), *app) == DCM_SUCCESS) {
            copy->DeleteAttribute(kImageOrientation);
            copy->DeleteAttribute(kImagePosition);
            // "OT" is the DICOM modality code for "other": the copy no longer claims the modality
            // of the scan it was taken from.
            copy->SetValue(kModality, CString(L"OT"));
        } else {
            copy.reset();
        }
    }
    // Pairs with GetImageData and comes last, because source belongs to the image and is read
    // until the copy is done. A non-null image implies a non-null instance.
    if (image != nullptr)
        instance->ReleaseImageData();
    return copy;
}

// Returns 0 when nothing was stored, 1 when the caller's bitmap took the copy and 2 when the
// capture set did. Capture only tells zero from non-zero.
int CVLayoutCommands::CaptureScreenRect(int kind, RECT area, CBitmap* bitmap)
{
    using namespace vlayoutmanagercapture;
    std::vector<unsigned char> bgra;
    int width = 0;
    int height = 0;
    // The active virtual monitor is told (8204) after every screen copy, made or not.
    if (!IsCaptureKind(kind) || !GrabScreenArea(area, bgra, width, height)) {
        DoCommand(corbant::kLayoutVirtualMonitorValue, nullptr, nullptr, nullptr);
        return 0;
    }
    // A bitmap the caller gives takes the copy instead of the capture set.
    if (bitmap != nullptr) {
        CopyIntoBitmap(bitmap, bgra, width, height);
        DoCommand(corbant::kLayoutVirtualMonitorValue, nullptr, nullptr, nullptr);
        return 1;
    }
    // Without a capture manager or a current set the screen has been copied but nothing is kept,
    // and the result is 0. Missing image attributes do not stop the capture here; AddImage is then
    // given null for them.
    IXCaptureManager* captures = Captures();
    IXCaptureSet* set = captures != nullptr ? captures->GetCurrentSet() : nullptr;
    std::unique_ptr<CDcmObject> attributes = set != nullptr ? ActiveImageAttributes() : nullptr;
    const std::vector<unsigned char> rgb = ToRGB(bgra, width, height);
    const int added =
        set != nullptr ? set->AddImage(KindText(kind), attributes.get(), HeaderOf(width, height), rgb.data()) : 0;
    DoCommand(corbant::kLayoutVirtualMonitorValue, nullptr, nullptr, nullptr);
    return added != 0 ? 2 : 0;
}

// Grabs the last pane of each virtual monitor on the active one's monitor, joins the pictures with
// Compose and adds the result as one image. Any failure along the way gives 0, and Capture then
// leaves the kind as it was.
int CVLayoutCommands::CapturePresentation(int kind)
{
    using namespace vlayoutmanagercapture;
    IXCaptureManager* captures = Captures();
    CVVirtualMonitor* active = m_manager.GetVirtualMonitor(m_manager.GetActiveIndex());
    if (captures == nullptr || active == nullptr)
        return 0;
    const int monitor = active->GetFirstMonitor();
    // The zoom is kept in percent; 150 becomes the factor 1.5 used for the title height below.
    const double zoom = ZoomOfMonitor(monitor) / 100.0;
    CString name = m_core.m_pParamLayout->GetISLayoutName(monitor);
    // The "Worklist" layout is looked up as a single cell. A name without a preset ends at 1 by 1
    // as well.
    if (name.CompareNoCase(L"Worklist") == 0)
        name = L"1 X 1";
    const int preset = m_core.m_pParamLayout->FindISPreset(name);
    // Compose takes the first number as rows and the second as columns.
    const std::pair<int, int> size =
        preset >= 0 ? m_core.m_pParamLayout->GetISPresetXY(preset) : std::pair<int, int>{1, 1};
    int titles = 0;
    m_core.m_pParamLayout->GetParam(CVParamLayout::kViewTitlebars, 0, &titles, nullptr);
    CVViewerFrm* frame = m_manager.FindViewerFrame(monitor);
    std::vector<Grab> cells;
    // The order of this list is the order of the tiles: the first match becomes the top left cell,
    // and the rows fill from there.
    for (const auto& candidate : m_core.m_virtualMonitors) {
        if (candidate->GetFirstMonitor() != monitor)
            continue;
        CString study, series, first, second;
        candidate->GetImageSetKeys(study, series, first, second);
        const int last = candidate->GetInfo().GetCount() - 1;
        RECT rect = candidate->GetInfo().GetPaneRect(last);
        // Cuts the title bar off the picture: 24 pixels at 100 percent. At 110 percent a top of
        // 100 becomes 126.4 and is cut to 126.
        if (titles != 0)
            rect.top = static_cast<long>(std::trunc(rect.top + zoom * 24.0));
        if (frame != nullptr && frame->GetSafeHwnd() != nullptr)
            frame->ClientToScreen(&rect);
        Grab cell;
        // One pane that can't be grabbed gives up the whole presentation, since a missing tile
        // would shift those after it.
        if (rect.right <= rect.left || rect.bottom <= rect.top ||
            !GrabScreenArea(rect, cell.bgra, cell.width, cell.height))
            return 0;
        // An image set without a series key keeps its size for the grid but is left black.
        cell.empty = series.IsEmpty();
        cells.push_back(std::move(cell));
    }
    std::vector<unsigned char> composite;
    int width = 0;
    int height = 0;
    if (!Compose(cells, size.first, size.second, composite, width, height))
        return 0;
    CString previous;
    IXCaptureSet* set = captures->GetCurrentSet();
    // Kind 10170 collects in the set named "Presentation", the one ShowCapturePresentation looks
    // at; 10156 adds to the current set.
    if (kind == 10170) {
        previous = set != nullptr ? set->GetName() : CString();
        set = captures->GetSet(L"Presentation");
    }
    // Unlike CaptureScreenRect, a presentation is not stored without the attributes of an active
    // image.
    std::unique_ptr<CDcmObject> attributes = ActiveImageAttributes();
    if (set == nullptr || attributes == nullptr)
        return 0;
    const std::vector<unsigned char> rgb = ToRGB(composite, width, height);
    const int added = set->AddImage(L"Only images", attributes.get(), HeaderOf(width, height), rgb.data());
    DoCommand(corbant::kLayoutVirtualMonitorValue, nullptr, nullptr, nullptr);
    // Makes the set that was current before the presentation current again, by name; with no
    // earlier set there is no name and nothing to go back to.
    if (kind == 10170 && !previous.IsEmpty())
        captures->SetCurrentSet(previous);
    return added != 0 ? 1 : 0;
}

// One dialog at a time, for the study the first frames' bars show.
void CVLayoutCommands::ShowCapturePresentation(const CString* studyUID)
{
    for (const auto& frame : m_core.m_frames) {
        if (frame == nullptr)
            continue;
        // The first existing frame without a bar or an open study ends the search, so later frames
        // are not looked at. A bar with another study is merely passed over.
        CVThumbnailContainer* bar = frame->GetThumbnailContainer();
        if (bar == nullptr || bar->GetCurrentStudy() == nullptr)
            return;
        if (studyUID == nullptr || bar->GetCurrentStudyUID() != *studyUID || m_core.m_pCapturePresentation != nullptr)
            continue;
        // An empty presentation set would show as a black window with nothing to save: the
        // user is told how images come into it instead.
        IXCaptureSet* presentation = vlayoutmanagercapture::Captures() != nullptr
                                         ? vlayoutmanagercapture::Captures()->GetSet(L"Presentation")
                                         : nullptr;
        if (presentation == nullptr || presentation->GetCount() == 0) {
            CXMsgBox(CVViewerMLSupport::GetString(vlayoutmanagercapture::kTextNoPresentationCaptures), 2, frame.get())
                .DoModal();
            return;
        }
        auto dialog = std::make_unique<CVDlgCapturePresentation>(frame.get());
        // The pointer is set only while the modal dialog runs and does not own it. A second
        // request arriving meanwhile finds it non-null and opens nothing; it must be cleared
        // before the dialog is destroyed at the end of this block.
        m_core.m_pCapturePresentation = dialog.get();
        DOMODAL(dialog.get());
        m_core.m_pCapturePresentation = nullptr;
        return;
    }
}
