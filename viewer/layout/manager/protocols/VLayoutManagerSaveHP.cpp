// The screen saved into a new hanging protocol: the panes' unit properties, the screens the
// protocol is made for and the virtual monitors with their panes as display sets and boxes.
#include "viewer/layout/VLayoutManager.h"
#include "viewer/layout/manager/core/VLayoutCore.h"
#include "viewer/layout/manager/protocols/VLayoutProtocols.h"
#include "viewer/layout/manager/monitors/VLayoutMonitors.h"
#include "viewer/layout/manager/studies/VLayoutStudies.h"

#include "api/framework/CorbantEntry.h"
#include "api/host/ObjectIds.h"
#include "api/render2d/VFunctionUnit.h"
#include "api/host/LayoutQueryIds.h"
#include "Ylvane/IXMonitorManager.h"
#include "ui/DisplaySettings.h"
#include "ui/User.h"
#include "ui/Wnd.h"
#include "viewer/layout/ArrayWindowPane.h"
#include "viewer/layout/HPSaveChoices.h"
#include "viewer/layout/WindowPaneInfo.h"
#include "viewer/loading/VDataManager.h"
#include "viewer/protocol/HPValueIds.h"
#include "viewer/protocol/VHP.h"
#include "viewer/protocol/VHPDisplayModule.h"
#include "viewer/protocol/VHPEnvironmentModule.h"
#include "viewer/protocol/VHPManager.h"
#include "viewer/viewmodel/VParamLayout.h"
#include "viewer/vmonitor/VVirtualMonitor.h"
#include "api/framework/FunctionUnitValueIds.h"

#include <cmath>

namespace vlayoutmanagersavehp {

IXMonitorManager* SaveMonitors()
{
    return GetGlobalObject<IXMonitorManager>(corbant::kGlobalMonitorManager);
}

// 100 x offset / extent, the extent as a single-precision value, truncated toward zero.
int PerCentOfDesktop(LONG offset, LONG extent)
{
    // An empty desktop would otherwise divide by zero.
    if (extent <= 0)
        return 0;
    // On a desktop 5760 wide with three monitors of 1920, the edges 0, 1920, 3840 and 5760 become
    // 0, 33, 66 and 100. Neighbours share an edge value, so truncation leaves no gap between them.
    return static_cast<int>(std::trunc(static_cast<float>(100 * offset) / static_cast<float>(extent)));
}

bool IsWindowShown(CWnd* window)
{
    return window != nullptr && window->GetSafeHwnd() != nullptr && ::IsWindowVisible(window->GetSafeHwnd()) != FALSE;
}

// The study list shown inside the monitor's frame window.
bool StudyListCovers(IXMonitorManager* monitors, int monitor)
{
    IXMonitor* record = monitors != nullptr ? monitors->GetMonitor(monitor) : nullptr;
    CWnd* frame = record != nullptr ? record->GetFrame() : nullptr;
    const HWND list = monitors != nullptr ? monitors->GetWorklistWindow() : nullptr;
    // Visibility alone is not enough: a study list in a window of its own, outside this frame,
    // does not take the monitor away from the images.
    return list != nullptr && frame != nullptr && frame->GetSafeHwnd() != nullptr &&
           ::IsChild(frame->GetSafeHwnd(), list) != FALSE && ::IsWindowVisible(list) != FALSE;
}

_HPDISPLAYSET MakeSavedDisplaySet(int number, int group, int imageSet, int combine, const CString& preset,
                                  const CString& property)
{
    _HPDISPLAYSET set;
    set.DisplaySetNumber = number;
    set.PresentationGroup = group;
    set.ImageSetNumber = imageSet;
    // Each saved virtual monitor holds one image set, so both carry the same number.
    set.VirtualMonitor = imageSet;
    set.CombineCount = combine;
    _HPFILTEROPERATION& filter = set.FilterOperations[0];
    filter.Category = L"IMAGE_PLANE";
    filter.AttributePresence = 1;
    set.SortingOperations[0] = _HPSORTINGOPERATION();
    set.ShowGrayscaleInverted = 1;
    set.ShowImageTrueSize = 1;
    set.ShowGraphicAnnotation = 1;
    set.ShowPatientDemographics = 1;
    set.ShowAcqTechniques = 1;
    set.PresetLayout = preset;
    set.FUProperty = property;
    return set;
}

// One edge inside the screen: the screen's edge plus the share of its extent, halves up.
int EdgeInScreen(LONG screenStart, LONG screenEnd, double fraction)
{
    // The fraction is first cut to a whole per cent, then scaled. For a screen from 50 to 100 and
    // a fraction of 0.5 the result is 50 + 25 = 75; for one from 0 to 33 it is 16.5, rounded up to
    // 17.
    const int perCent = static_cast<int>(std::trunc(fraction * 100.0));
    return static_cast<int>(screenStart) +
           static_cast<int>(std::trunc(static_cast<double>(screenEnd - screenStart) * perCent / 100.0 + 0.5));
}

_HPIMAGEBOX MakeSavedImageBox(int number, const _WINDOWPANE_INFO& pane, const RECT& screen)
{
    _HPIMAGEBOX box;
    box.ImageBoxNumber = number;
    box.CombineIndex = pane.CombinedIndex;
    // Ratio is ordered left, right, top, bottom, the same order as the arguments of SetRatio,
    // while the box is filled left, top, right, bottom. That is why the indexes run 0, 2, 1, 3.
    box.Left = EdgeInScreen(screen.left, screen.right, pane.Ratio[0]);
    box.Top = EdgeInScreen(screen.top, screen.bottom, pane.Ratio[2]);
    box.Right = EdgeInScreen(screen.left, screen.right, pane.Ratio[1]);
    box.Bottom = EdgeInScreen(screen.top, screen.bottom, pane.Ratio[3]);
    box.FUName = pane.FUName;
    box.LayoutType = L"TILED";
    box.TileVertical = 1;
    box.TileHorizontal = 1;
    box.ScrollDirection = 1;
    box.SmallScrollType = 0;
    box.LargeScrollType = 0;
    box.SmallScrollAmount = 1;
    box.LargeScrollAmount = 1;
    return box;
}

} // namespace vlayoutmanagersavehp

// Returns 0 without a protocol, a data manager or an open study, and 1 otherwise. The order is
// needed: the pane properties are stored first, and the screens are written before the display
// sets, whose boxes are computed from the screen positions read back from the protocol.
int CVLayoutProtocols::SaveLayoutToHP(CVHP* protocol, const HPSaveChoices* choices)
{
    auto* data = GetViewerObject<CVDataManager>(corbant::kViewerDataManager);
    if (protocol == nullptr || data == nullptr || data->GetOpenedStudyCount() == 0)
        return 0;
    // Each pane keeps what its unit shows now, so that the protocol carries it.
    for (int k = 0; k < m_manager.GetVirtualMonitorCount(); ++k) {
        CVVirtualMonitor* monitor = m_manager.GetVirtualMonitor(k);
        CArrayWindowPane panes;
        m_core.m_pParamLayout->GetParam(CVParamLayout::kPanes, 0, &panes, &k);
        for (int p = 0; p < panes.GetSize(); ++p) {
            _WINDOWPANE_INFO record = panes.GetAt(p);
            CVFunctionUnit* unit = monitor != nullptr ? monitor->FindFUByName(record.FUName) : nullptr;
            // A pane whose unit cannot be found keeps the property it already had.
            if (unit == nullptr)
                continue;
            CString property;
            unit->GetValue(corbant::kUnitDisplayProperty, &property, nullptr);
            record.FUProperty = property;
            // The record is a copy, so it has to be written back. The key is the pane's own Index,
            // not its place in this array.
            int key = record.Index;
            m_core.m_pParamLayout->SetParam(CVParamLayout::kPaneRecord, 0, &record, &key);
        }
    }
    if (CVHPDefinitionModule* definition = protocol->GetDefinitionModule())
        SaveHPDefinition(definition, protocol, choices);
    if (CVHPEnvironmentModule* environment = protocol->GetEnvironmentModule())
        SaveHPScreenDefinition(environment, protocol);
    if (CVHPDisplayModule* display = protocol->GetDisplayModule())
        SaveHPDisplaySets(display, protocol);
    return 1;
}

int CVLayoutProtocols::SaveHPScreenDefinition(CVHPEnvironmentModule* environment, CVHP* protocol)
{
    using namespace vlayoutmanagersavehp;
    if (protocol == nullptr)
        return 1;
    int screens = 0;
    // The count comes from the protocol being saved, so it must be set there before this call;
    // with 0 no screen is written.
    protocol->GetEnvironmentValue(corbant::kHPScreenCount, &screens, nullptr);
    auto* protocols = GetViewerObject<CVHPManager>(corbant::kViewerHPManager);
    // The digits that spread image sets over the monitors are taken from the protocol now in use,
    // since the new one is saved from the screen it laid out. Without a current protocol the value
    // is left as it is.
    if (CVHP* current = protocols != nullptr ? protocols->GetCurrentHP() : nullptr) {
        CString layout;
        current->GetEnvironmentValue(corbant::kHPScreenLayout, &layout, nullptr);
        protocol->SetEnvironmentValue(corbant::kHPScreenLayout, &layout, nullptr);
    }
    IXMonitorManager* monitors = SaveMonitors();
    if (monitors == nullptr)
        return 1;
    // Positions are measured from the desktop's own corner, because monitors left of or above the
    // primary one have negative coordinates. With a desktop from -1920 to 1920, a monitor from
    // -1920 to 0 is stored as 0 to 50.
    const RECT desktop = monitors->GetMonitorsRect(0);
    const LONG width = desktop.right - desktop.left;
    const LONG height = desktop.bottom - desktop.top;
    for (int i = 0; i < screens; ++i) {
        IXMonitor* monitor = monitors->GetMonitor(i);
        if (monitor == nullptr)
            continue;
        DEVMODEW settings{};
        // Windows expects the structure's size to be filled in before display settings are
        // queried.
        settings.dmSize = sizeof(settings);
        monitor->GetDisplaySettings(&settings);
        RECT area{0, 0, 0, 0};
        monitor->GetMonitorRect(&area);
        _HPSCREENDEFINITION screen;
        // The height counts the pixels along the vertical, the width those along the horizontal.
        screen.VerticalPixels = static_cast<int>(settings.dmPelsHeight);
        screen.HorizontalPixels = static_cast<int>(settings.dmPelsWidth);
        screen.SpatialPosition = RECT{
            PerCentOfDesktop(area.left - desktop.left, width), PerCentOfDesktop(area.top - desktop.top, height),
            PerCentOfDesktop(area.right - desktop.left, width), PerCentOfDesktop(area.bottom - desktop.top, height)};
        const int bits = static_cast<int>(settings.dmBitsPerPel);
        screen.MinGrayscaleBitDepth = bits > 8 ? bits : 0;
        screen.MinColorBitDepth = bits <= 8 ? bits : 0;
        screen.MaxRepaintTime = static_cast<int>(settings.dmDisplayFrequency);
        const CString name = m_core.m_pParamLayout->GetISLayoutName(i);
        // What is on the screen decides, not the stored name: a hidden frame is saved as the study
        // list's monitor, and a visible frame is not saved as Worklist even if its layout has that
        // name. ApplyFirstMammoPreset looks for this name to place the study list.
        if (!IsWindowShown(monitor->GetFrame()))
            screen.VirtualMonitorLayout = L"Worklist";
        else
            screen.VirtualMonitorLayout = name.CompareNoCase(L"Worklist") == 0 ? CString(L"1 X 1") : name;
        std::vector<RECT> cells;
        m_core.m_pParamLayout->GetISPresetRects(name, cells);
        for (size_t c = 0; c < cells.size(); ++c)
            screen.VirtualMonitorRects[static_cast<int>(c)] = cells[c];
        // Stored under the monitor's own index, so a monitor skipped above does not shift the
        // numbers of those after it.
        if (environment != nullptr)
            environment->SetScreenDefinition(i, screen);
    }
    return 1;
}

int CVLayoutProtocols::SaveHPDisplaySets(CVHPDisplayModule* display, CVHP* protocol)
{
    using namespace vlayoutmanagersavehp;
    if (display == nullptr || protocol == nullptr)
        return 1;
    // The sets are numbered from 0 again below, so sets from an earlier save must not remain
    // behind the new ones.
    display->RemoveAllDisplaySets();
    IXMonitorManager* monitors = SaveMonitors();
    const int count = m_core.m_pParamLayout->GetImageSetCount();
    int displaySet = 0;
    // Starts at -1 because it is raised before use. Virtual monitors that are missing, or repeat
    // the study list, do not raise it, so the saved numbers have no gaps and may differ from i.
    int imageSet = -1;
    int virtualMonitor = 0;
    bool studyListDone = false;
    for (int i = 0; i < count; ++i) {
        CVVirtualMonitor* monitor = m_manager.GetVirtualMonitor(i);
        if (monitor == nullptr)
            continue;
        const int m = monitor->GetFirstMonitor();
        CArrayWindowPane panes;
        CString preset;
        if (StudyListCovers(monitors, m)) {
            // The study list's monitor is one 2D box over the whole screen, written once.
            if (studyListDone)
                continue;
            studyListDone = true;
            _WINDOWPANE_INFO whole;
            whole.Index = 0;
            whole.ViewerFrmIndex = m;
            // virtualMonitor has not been raised yet and equals the image set number this entry is
            // about to get.
            whole.ImageSetIndex = virtualMonitor;
            whole.DisplaySetIndex = virtualMonitor;
            whole.SetRatio(0.0, 1.0, 0.0, 1.0);
            whole.Show = 1;
            whole.FUName = L"2D";
            panes.Add(whole);
            preset = L"1 X 1";
        } else {
            m_core.m_pParamLayout->GetParam(CVParamLayout::kPanes, 0, &panes, &i);
            int position = i;
            m_core.m_pParamLayout->GetParam(CVParamLayout::kImageSetName, 0, &position, &preset);
        }
        ++virtualMonitor;
        ++imageSet;
        const int combine = monitor->GetInfo().GetCount();
        int box = 0;
        // With a combine count of 2 and two panes, the first pane opens a set and the second
        // becomes box 1 in it. With a count of 1 and four panes, or 2 and four, every pane opens a
        // set of its own with a single box 0.
        for (int j = 0; j < panes.GetSize(); ++j) {
            const _WINDOWPANE_INFO pane = panes.GetAt(j);
            // The panes of a virtual monitor laid out as one go into its first pane's set.
            if (!(j > 0 && combine > 1 && panes.GetSize() == combine)) {
                CString property;
                // The query takes a pointer it may write through, so it gets a copy of the
                // constant pane.
                _WINDOWPANE_INFO asked = pane;
                m_manager.GetValue(corbant::kQueryPaneUnitLayout, &property, &asked);
                // The set is stored before it has boxes; the step below fetches it again and adds
                // one box for each pane.
                display->SetDisplaySet(displaySet, MakeSavedDisplaySet(displaySet, protocol->GetPresentationGroup(),
                                                                       imageSet, combine, preset, property));
                ++displaySet;
                box = 0;
            }
            if (displaySet == 0)
                continue;
            const _HPDISPLAYSET* stored = display->GetDisplaySet(displaySet - 1);
            if (stored == nullptr)
                continue;
            int screen = m;
            RECT position{0, 0, 0, 0};
            // The position is in per cent of the desktop, as SaveHPScreenDefinition stored it, so
            // the box edges are too. A pane over the right half of a screen at 50 to 100 is saved
            // as 75 to 100.
            protocol->GetEnvironmentValue(corbant::kHPScreenPosition, &screen, &position);
            _HPDISPLAYSET boxed;
            // The stored set is constant, so the box is added to a copy that replaces it. Copying
            // first keeps the boxes of the earlier panes.
            boxed.CopyFrom(*stored);
            boxed.ImageBoxes[box] = MakeSavedImageBox(box, pane, position);
            display->SetDisplaySet(displaySet - 1, boxed);
            ++box;
        }
    }
    return 1;
}
