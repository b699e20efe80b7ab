// Saving the protocol being edited: the checks first (nothing is written when one fails, and
// nothing at all in view mode or without the right to change it), then the definition,
// environment and display modules from the form and the model, the tiling marks of the screens,
// and the manager's create or store.
#include "Ylvane/IXMonitorManager.h"
#include "api/framework/CorbantEntry.h"
#include "api/host/ObjectIds.h"
#include "viewer/module/ViewerMLSupport.h"
#include "viewer/protocol/HPScreenDefinition.h"
#include "viewer/protocol/HPValueIds.h"
#include "viewer/protocol/VHP.h"
#include "viewer/protocol/VHPDisplayModule.h"
#include "viewer/protocol/VHPDlg.h"
#include "viewer/protocol/VHPEnvironmentModule.h"
#include "viewer/protocol/VHPManager.h"
#include "viewer/protocol/VHPUIParam.h"
#include "viewer/viewmodel/VParamLayout.h"
#include "viewer/vmonitor/VMonitorLookups.h"

#include <algorithm>

namespace vhpdlgsavehp {

constexpr UINT kEmptyNameText = 1062;
constexpr UINT kNameUsedText = 1063;
constexpr UINT kSaveQuestionText = 1064;
constexpr UINT kNoViewTypeText = 1068;
constexpr UINT kInvalidNameText = 1070;

CVHPManager* Protocols()
{
    return GetViewerObject<CVHPManager>(corbant::kViewerHPManager);
}

CString Text(UINT id)
{
    return CVViewerMLSupport::GetString(id);
}

// Adding 0.5 before the cast rounds to the nearest pixel for values that are not negative: 33
// percent of 1920 is 633.6 and gives 634, 33 percent of 1080 is 356.4 and gives 356.
int Rounded(int extent, int percent)
{
    return static_cast<int>(extent * percent / 100.0 + 0.5);
}

// The image-set preset that names a screen's cells.
CString PresetOf(const CString& entry)
{
    // An entry starting with "Worklist" fills its screen with one cell. Otherwise the preset is
    // what follows the first dash, so "CT-2 X 2" gives "2 X 2", and an entry without a dash is
    // itself the preset name.
    if (entry.Left(8) == L"Worklist")
        return L"1 X 1";
    const int dash = entry.Find(L'-');
    return dash >= 0 ? entry.Mid(dash + 1) : entry;
}

} // namespace vhpdlgsavehp

// Returns -1 when saving is not possible in this state, 0 when a check, the user or the store
// stopped it, and 1 when the protocol was stored. The modules are filled in a fixed order: the
// display module needs the screen positions of the environment module, and the tiling marks need
// both.
int CVHPDlg::SaveHP(int ask)
{
    using namespace vhpdlgsavehp;
    CVHPManager* protocols = Protocols();
    CVHP* protocol = GetEditHP();
    if (protocol == nullptr || protocols == nullptr)
        return -1;
    // Browse mode and a protocol the user may not change are left as they are.
    if (m_nMode == kModeView || (m_nMode == kModeEdit && protocols->IsCanModify(protocol->GetHPKey()) == 0))
        return -1;
    Trace(L"SaveHP Start");
    CString prefix;
    CString user;
    GetDlgItemText(kName, prefix);
    GetDlgItemText(kNameSuffix, user);
    const CString full = prefix + L"-" + user;
    // Shared ending of a failed check. It runs before any module is touched, so the protocol still
    // has its former content.
    const auto refuse = [this](UINT text) {
        ShowMessage(Text(text), 2);
        Trace(L"SaveHP End");
        return 0;
    };
    // Tested before the question below, so the user is not asked to confirm a save that has no
    // name.
    if (user.IsEmpty())
        return refuse(kEmptyNameText);
    // With ask at 0 the question is skipped. Any answer other than 1 ends the save with 0.
    if (ask != 0 && ShowMessage(Text(kSaveQuestionText), 1) != 1) {
        Trace(L"SaveHP End");
        return 0;
    }
    if (protocols->CheckSameHPName(protocol->GetHPKey(), full) != 0)
        return refuse(kNameUsedText);
    if (CVHPManager::IsValidName(full) == 0)
        return refuse(kInvalidNameText);
    // A box without a view type would be stored with an empty FUName, as SaveHPDisModule copies it
    // from the box.
    if (m_pUIParam != nullptr && m_pUIParam->HasImageBoxWithoutViewType() != 0)
        return refuse(kNoViewTypeText);
    // Sent before the modules read the model, so that whatever the notification brings about is
    // already in place when they do.
    if (m_pUIParam != nullptr)
        m_pUIParam->Notify(CVHPUIParam::kSelectionChanging);
    // The definition module is the only one whose failure ends the save. At this point the
    // environment and display modules have not been rewritten.
    if (protocol->GetDefinitionModule() != nullptr && SaveHPDefModule(protocol->GetDefinitionModule(), protocol) == 0) {
        Trace(L"SaveHP End");
        return 0;
    }
    if (protocol->GetEnvironmentModule() != nullptr)
        SaveHPEnvModule(protocol);
    if (protocol->GetDisplayModule() != nullptr)
        SaveHPDisModule(protocol);
    if (protocol->GetEnvironmentModule() != nullptr && protocol->GetDisplayModule() != nullptr)
        SetTilingFlags(*protocol);
    int result = 0;
    // A new protocol is created and, on success, the filter and the search list are filled again
    // so that it can be found there. An existing one is stored under the key it has.
    if (m_nMode == kModeNew) {
        result = protocols->CreateHP(protocol) == 1 ? 1 : 0;
        if (result == 1) {
            FillModalityFilter();
            ChangeMode(kModeView);
            RefreshSearchList(0);
        }
    } else {
        result = protocols->SaveHPToDB(protocol) == 1 ? 1 : 0;
    }
    if (result == 1) {
        // The modality is read back from the saved definition, not from the form.
        CString modality;
        int item = 0;
        protocol->GetDefinitionValue(corbant::kHPItemModality, &item, &modality);
        OfferProtocolsFor(modality);
    }
    ChangeMode(kModeView);
    Trace(L"SaveHP End");
    return result;
}

// Takes the physical data of each screen from the monitors present and the virtual layout from the
// form. Without an environment module there is nothing to do, which counts as success.
int CVHPDlg::SaveHPEnvModule(CVHP* protocol)
{
    CVHPEnvironmentModule* module = protocol != nullptr ? protocol->GetEnvironmentModule() : nullptr;
    if (module == nullptr)
        return 1;
    Trace(L"SaveHPEnvModule Start");
    // The smaller of the two counts is used, so no screen beyond the module's own is written. With
    // 3 monitors in the editor and 2 screens in the module, 2 are written. A module that has no
    // screens yet takes the editor's count.
    int n = GetEditorMonitorCount();
    if (module->GetNumberOfScreens() > 0)
        n = std::min(n, module->GetNumberOfScreens());
    const CString layout = GetSelectedMonitorLayout();
    module->SetScreenLayout(layout);
    IXMonitorManager* monitors = vmonitorlookups::Monitors();
    const RECT desktop = monitors != nullptr ? monitors->GetMonitorsRect(0) : RECT{0, 0, 0, 0};
    // Digit j of the layout says how many screens in a row share entry j of m_vmLayouts. Layout
    // "21" with entries A and B gives A, A, B. An entry without a digit adds no screen.
    std::vector<CString> perScreen;
    for (size_t j = 0; j < m_vmLayouts.size(); ++j) {
        const int digit = static_cast<int>(j) < layout.GetLength() ? layout[static_cast<int>(j)] - L'0' : 0;
        for (int k = 0; k < digit; ++k)
            perScreen.push_back(m_vmLayouts[j]);
    }
    CVParamLayout* param = vmonitorlookups::ParamLayout();
    for (int j = 0; j < n; ++j) {
        IXMonitor* monitor = monitors != nullptr ? monitors->GetMonitor(j) : nullptr;
        // A monitor that is not there leaves the module's definition for that screen as it was.
        if (monitor == nullptr)
            continue;
        _HPSCREENDEFINITION screen = CVHP::MakeScreenDefinition(*monitor, desktop);
        // A screen past the end of the list gets an empty layout name.
        screen.VirtualMonitorLayout = static_cast<size_t>(j) < perScreen.size() ? perScreen[static_cast<size_t>(j)]
                                                                                 : CString();
        // Cleared first, so that a layout with fewer cells does not keep rectangles of a larger
        // one.
        screen.VirtualMonitorRects.clear();
        std::vector<RECT> cells;
        if (param != nullptr)
            param->GetISPresetRects(vhpdlgsavehp::PresetOf(screen.VirtualMonitorLayout), cells);
        for (size_t k = 0; k < cells.size(); ++k)
            screen.VirtualMonitorRects[static_cast<int>(k)] = cells[k];
        screen.UseMammo = m_pUIParam != nullptr && m_pUIParam->IsMammoMonitor(j) == 1 ? 1 : 0;
        module->SetScreenDefinition(j, screen);
    }
    Trace(L"SaveHPEnvModule End");
    return 1;
}

// Rebuilds the display sets from nothing, going through the used virtual monitors in order.
// SetTilingFlags relies on that order later.
int CVHPDlg::SaveHPDisModule(CVHP* protocol)
{
    using vhpdlgsavehp::Rounded;
    CVHPDisplayModule* module = protocol != nullptr ? protocol->GetDisplayModule() : nullptr;
    CVHPEnvironmentModule* environment = protocol->GetEnvironmentModule();
    if (module == nullptr || m_pUIParam == nullptr)
        return 1;
    Trace(L"SaveHPDisModule Start");
    module->RemoveAllDisplaySets();
    // j is the number of the next display set and k the number of the next box within the set
    // opened last.
    int j = 0;
    int k = 0;
    for (int i = 0; i < m_pUIParam->CountUsedVirtualMonitors(); ++i) {
        const _HPUIVMINFO* record = m_pUIParam->GetVirtualMonitorAt(i);
        if (record == nullptr)
            continue;
        const int boxes = static_cast<int>(record->Boxes.size());
        for (int l = 0; l < boxes; ++l) {
            const _HPUIIBINFO* box = record->Boxes[static_cast<size_t>(l)].get();
            if (box == nullptr)
                continue;
            // A coupled group whose box count matches CoupledCount shares one set; otherwise each
            // box opens its own. CoupledCount 3 with 3 boxes gives one set of 3, CoupledCount 1
            // with 4 boxes gives 4 sets, and CoupledCount 3 with 2 boxes gives 2.
            if (l == 0 || record->CoupledCount <= 1 || boxes != record->CoupledCount) {
                _HPDISPLAYSET set;
                set.DisplaySetNumber = j;
                set.PresentationGroup = protocol->GetPresentationGroup();
                set.ImageSetNumber = record->ImageSetNo;
                set.VirtualMonitor = i;
                set.CombineCount = record->CoupledCount;
                _HPFILTEROPERATION& filter = set.FilterOperations[0];
                filter.Category = L"IMAGE_PLANE";
                filter.AttributePresence = 1;
                set.SortingOperations[0] = _HPSORTINGOPERATION();
                set.ShowGrayscaleInverted = set.ShowImageTrueSize = set.ShowGraphicAnnotation = 1;
                set.ShowPatientDemographics = set.ShowAcqTechniques = 1;
                set.PresetLayout = record->BoxLayout;
                set.FUProperty = box->FUProperty;
                module->SetDisplaySet(j, set);
                ++j;
                k = 0;
            }
            // The module hands out its set as read-only, so the set is copied, given one more box
            // and stored again under the same number.
            const _HPDISPLAYSET* current = module->GetDisplaySet(j - 1);
            if (current == nullptr)
                continue;
            _HPDISPLAYSET set;
            set.CopyFrom(*current);
            // Without an environment module the screen counts as 0 to 100, which leaves the
            // percentages as they are.
            const RECT s = environment != nullptr ? environment->GetScreenPosition(box->Monitor) : RECT{0, 0, 100, 100};
            _HPIMAGEBOX& image = set.ImageBoxes[k];
            image.ImageBoxNumber = k;
            image.CombineIndex = box->SourceOrdinal;
            // Box edges are percentages of their screen. On a screen from 1920 to 3840, a box from
            // 50 to 100 percent runs from 2880 to 3840. Each edge is rounded from the same origin,
            // so neighbours with the same percentage share the same pixel edge.
            image.Left = s.left + Rounded(s.right - s.left, box->Rect.left);
            image.Top = s.top + Rounded(s.bottom - s.top, box->Rect.top);
            image.Right = s.left + Rounded(s.right - s.left, box->Rect.right);
            image.Bottom = s.top + Rounded(s.bottom - s.top, box->Rect.bottom);
            image.FUName = box->ViewType;
            image.LayoutType = L"TILED";
            image.TileVertical = image.TileHorizontal = 1;
            image.ScrollDirection = 1;
            image.SmallScrollType = image.LargeScrollType = 0;
            image.SmallScrollAmount = image.LargeScrollAmount = 1;
            image.OverlapPriority = image.PlaybackSequencing = image.FrameRate = image.CineRelativeToRealTime = 0;
            module->SetDisplaySet(j - 1, set);
            ++k;
        }
    }
    Trace(L"SaveHPDisModule End");
    return 1;
}

// Marks for each screen whether its boxes fit a regular grid. The boxes are gathered in
// display-set order and then handed out to the screens in consecutive runs, so they have to come
// screen by screen.
void CVHPDlg::SetTilingFlags(CVHP& protocol)
{
    CVHPEnvironmentModule* environment = protocol.GetEnvironmentModule();
    CVHPDisplayModule* display = protocol.GetDisplayModule();
    if (environment == nullptr || display == nullptr)
        return;
    const int group = protocol.GetPresentationGroup();
    std::vector<RECT> boxes;
    for (const auto& [index, set] : display->GetDisplaySets())
        if (set.PresentationGroup == group)
            for (const auto& [key, box] : set.ImageBoxes)
                boxes.push_back(RECT{box.Left, box.Top, box.Right, box.Bottom});
    const int screens = environment->GetNumberOfScreens();
    // The number of boxes inside each screen, which is the length of its run. Counts 2 and 1 give
    // boxes 0 and 1 to the first screen and box 2 to the second.
    std::vector<int> counts(static_cast<size_t>(std::max(screens, 0)), 0);
    for (const RECT& box : boxes)
        for (int s = 0; s < screens; ++s)
            if (environment->IsImageBoxInScreen(s, box) != 0)
                ++counts[static_cast<size_t>(s)];
    size_t position = 0;
    for (int s = 0; s < screens; ++s) {
        const RECT area = environment->GetScreenPosition(s);
        const int w = area.right - area.left;
        const int h = area.bottom - area.top;
        // Cut off at the end of the list, because a box that counts for two screens makes the
        // counts add up to more than there are boxes.
        const size_t end = std::min(boxes.size(), position + static_cast<size_t>(counts[static_cast<size_t>(s)]));
        // A screen without width cannot be divided and gets no mark, but its run is still passed
        // over so that the next screen starts at the right box.
        if (w == 0) {
            position = end;
            continue;
        }
        int tiled = 1;
        for (size_t b = position; b < end && tiled != 0; ++b) {
            const int bw = boxes[b].right - boxes[b].left;
            const int bh = boxes[b].bottom - boxes[b].top;
            if (bw <= 0 || bh <= 0)
                continue;
            // Rounding gives the nearest whole number of boxes per row. Width 1920 and box 640
            // give 3 columns with no excess, which fits. Box 641 also gives 3, but 1923 exceeds
            // 1920 by 3, as much as the column count, so the screen is not a grid. An excess below
            // one pixel per column is put down to rounding.
            const int columns = static_cast<int>(static_cast<double>(w) / bw + 0.5);
            const int rows = static_cast<int>(static_cast<double>(h) / bh + 0.5);
            if (columns * bw - w >= columns || rows * bh - h >= rows)
                tiled = 0;
        }
        environment->SetGridFlag(s, tiled);
        position = end;
    }
}
