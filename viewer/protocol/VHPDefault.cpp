// The default protocol: one screen, display set, image box and image set per monitor, every
// box covering its whole monitor, owned by the current user.
#include "viewer/protocol/VHP.h"

#include "api/framework/CorbantEntry.h"
#include "api/host/ObjectIds.h"
#include "api/host/IXInfoFromServer.h"
#include "Ylvane/IXMonitorManager.h"
#include "base/OleDateTime.h"
#include "ui/DisplaySettings.h"
#include "viewer/module/ViewerMLSupport.h"
#include "viewer/protocol/VHPDefinitionModule.h"
#include "viewer/protocol/VHPDisplayModule.h"
#include "viewer/protocol/VHPEnvironmentModule.h"
#include "viewer/module/ViewerTextIds.h"

#include <algorithm>
#include <cmath>

namespace vhpdefault {

constexpr int kSingleUserGroupKey = 3;
// Far more monitors than a workstation has; a larger count is taken as this many.
constexpr int kMostMonitors = 64;

// The share of the bounding extent, in whole per cent toward zero.
int PerCentOf(LONG offset, LONG extent)
{
    const float span = static_cast<float>(extent);
    if (span <= 0.0F)
        return 0;
    return static_cast<int>(std::trunc(static_cast<float>(offset) / span * 100.0F));
}

_HPSCREENDEFINITION MakeScreen(IXMonitor& monitor, const RECT& bounds)
{
    DEVMODEW settings{};
    settings.dmSize = sizeof(settings);
    monitor.GetDisplaySettings(&settings);
    RECT area{0, 0, 0, 0};
    monitor.GetMonitorRect(&area);
    _HPSCREENDEFINITION screen;
    screen.VerticalPixels = static_cast<int>(settings.dmPelsHeight);
    screen.HorizontalPixels = static_cast<int>(settings.dmPelsWidth);
    const LONG width = bounds.right - bounds.left;
    const LONG height = bounds.bottom - bounds.top;
    screen.SpatialPosition =
        RECT{PerCentOf(area.left - bounds.left, width), PerCentOf(area.top - bounds.top, height),
             PerCentOf(area.right - bounds.left, width), PerCentOf(area.bottom - bounds.top, height)};
    const int bits = static_cast<int>(settings.dmBitsPerPel);
    screen.MinGrayscaleBitDepth = bits > 8 ? bits : 0;
    screen.MinColorBitDepth = bits <= 8 ? bits : 0;
    screen.MaxRepaintTime = static_cast<int>(settings.dmDisplayFrequency);
    screen.VirtualMonitorLayout = L"1 X 1";
    screen.VirtualMonitorRects[0] = RECT{0, 0, 100, 100};
    return screen;
}

_HPDISPLAYSET MakeDisplaySet(int monitor, int group, const RECT& position)
{
    _HPDISPLAYSET set;
    set.DisplaySetNumber = monitor;
    set.ImageSetNumber = monitor;
    set.VirtualMonitor = monitor;
    set.PresentationGroup = group;
    set.CombineCount = 1;
    _HPIMAGEBOX& box = set.ImageBoxes[0];
    box.Left = position.left;
    box.Top = position.top;
    box.Right = position.left + (position.right - position.left);
    box.Bottom = position.top + (position.bottom - position.top);
    box.FUName = L"2D";
    box.LayoutType = L"TILED";
    box.TileVertical = 1;
    box.TileHorizontal = 1;
    box.ScrollDirection = 1;
    box.SmallScrollType = 0;
    box.LargeScrollType = 0;
    box.SmallScrollAmount = 1;
    box.LargeScrollAmount = 1;
    _HPFILTEROPERATION& filter = set.FilterOperations[0];
    filter.Category = L"IMAGE_PLANE";
    filter.AttributePresence = 1;
    set.SortingOperations[0] = _HPSORTINGOPERATION();
    set.ShowGrayscaleInverted = 1;
    set.ShowImageTrueSize = 1;
    set.ShowGraphicAnnotation = 1;
    set.ShowPatientDemographics = 1;
    set.ShowAcqTechniques = 1;
    set.PresetLayout = L"1 X 1";
    set.FUProperty.Format(L"<%s/>", L"FU_Property");
    return set;
}

} // namespace vhpdefault

_HPSCREENDEFINITION CVHP::MakeScreenDefinition(IXMonitor& monitor, const RECT& desktop)
{
    return vhpdefault::MakeScreen(monitor, desktop);
}

int CVHP::MakeDefaultHP(int monitorCount)
{
    using namespace vhpdefault;
    const int count = std::clamp(monitorCount, 0, kMostMonitors);
    m_nDefault = 1;
    m_nPresentationGroup = 0;
    m_nHPKey = -1;
    m_nGroupKey = kSingleUserGroupKey;
    auto* profile = GetGlobalObject<IXInfoFromServer>(corbant::kGlobalInfoFromServer);
    m_nUserKey = profile != nullptr ? profile->GetUserID() : -1;
    m_strUpdateDate = COleDateTime::GetCurrentTime().Format(L"%Y-%m-%d %H:%M:%S");
    m_pEnvironment->SetNumberOfScreens(count);
    MakeDefaultDefinition(count);
    MakeDefaultScreens(count);
    return 1;
}

void CVHP::MakeDefaultDefinition(int monitorCount)
{
    CVHPDefinitionModule& module = *m_pDefinition;
    module.SetName(L"Default HP");
    module.SetDescription(CVViewerMLSupport::GetString(viewer_texts::kTextDefaultHangingProtocol));
    module.SetCreator(L"Default_User");
    module.SetLevel(CVHPDefinitionModule::kLevelSingleUser);
    _HPDEFINITION item;
    item.Laterality = 4;
    item.AnatomicRegions[0] = _HPCODEMACRO();
    item.ProcedureCodes[0] = _HPCODEMACRO();
    item.ReasonCodes[0] = _HPCODEMACRO();
    module.SetDefinitionItem(0, item);
    module.SetNumberOfPriors(0);
    _HPIMAGESET imageSet = CVHPDefinitionModule::MakeStandardImageSet();
    imageSet.ImageLaterality = -1;
    imageSet.CombineSeries = 0;
    for (int i = 0; i < monitorCount; ++i) {
        module.SetImageSet(i, imageSet);
        module.SetUserIdentificationCode(i, _HPUSERIDENTIFICATIONCODE());
    }
    module.SetUserGroupName(L"Default");
    module.SetSourceHP(0, _HPSOURCEHANGINGPROTOCOL());
    module.SetPriority(-1);
    module.SetAutoLoading(0);
}

void CVHP::MakeDefaultScreens(int monitorCount)
{
    auto* monitors = GetGlobalObject<IXMonitorManager>(corbant::kGlobalMonitorManager);
    const RECT bounds = monitors != nullptr ? monitors->GetMonitorsRect(0) : RECT{0, 0, 0, 0};
    for (int i = 0; i < monitorCount; ++i) {
        if (IXMonitor* monitor = monitors != nullptr ? monitors->GetMonitor(i) : nullptr) {
            const _HPSCREENDEFINITION screen = vhpdefault::MakeScreen(*monitor, bounds);
            m_pEnvironment->SetScreenDefinition(i, screen);
            m_pDisplay->SetDisplaySet(i, vhpdefault::MakeDisplaySet(i, m_nPresentationGroup, screen.SpatialPosition));
        }
        m_pDisplay->SetPartialDataHandling(2);
        m_pDisplay->SetSynchronizedScrolling(0, _HPSYNCHRONIZEDSCROLLING{0, 0});
        _HPNAVIGATIONINDICATOR indicator;
        indicator.ReferenceDisplaySets[0] = 0;
        m_pDisplay->SetNavigationIndicator(0, indicator);
    }
}
