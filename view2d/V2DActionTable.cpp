/*
 * Builds the plug-in's action catalogue from one constant table and hands it to the host's UI map
 * manager. BuildActionTable turns each row into an action record with its caption looked up, and
 * puts the row's key at the same index of a second list; RegisterActionTable passes both lists on.
 * Init has to come first: it loads the string table the captions come from and stores the lookup
 * that finds the manager.
 */
#include "view2d/V2DActionTable.h"

#include "api/host/IVUIMapManager.h"
#include "api/host/ObjectIds.h"
#include "view2d/MLSupport/V2DMLSupport.h"
#include "view2d/PlimsorEntry.h"
#include "view2d/V2DView.h"

namespace v2dactiontable {

using Handler = int (CV2DView::*)(UINT, int);

// One action. The handler has to be a CV2DView member with exactly the Handler signature;
// functions of CV2DViewActions get it through the RunAction template, one instantiation for each.
struct Row {
    UINT id;
    UINT caption; // text id; 0 for the literal caption
    Handler handler;
    UINT key;
};

// Windows virtual-key codes. Letters need no constant here, since their code is the capital letter
// itself, as in MakeActionKey('A').
constexpr UINT kVkTab = 0x09;
constexpr UINT kVkSpace = 0x20;
constexpr UINT kVkEnd = 0x23;
constexpr UINT kVkHome = 0x24;
constexpr UINT kVkUp = 0x26;
constexpr UINT kVkDown = 0x28;
constexpr UINT kVkControl = 0x11;
// Shared by the ten cell layout rows; Caption tells them apart by a number.
constexpr UINT kCellLayoutText = 1328;

// The order of the rows becomes the order of the catalogue; the ids do not ascend and nothing here
// relies on that. A key of 0 means no default key. Some caption ids are also menu texts in
// V2DTextIds.h, such as 1182, 1174 and 1355, so a changed text shows in both places.
const Row kRows[] = {
    {40020, 1000, &CV2DView::OnActionSelectAll, MakeActionKey('A')},
    {40000, 1140, &CV2DView::OnActionScrollForward, MakeActionKey(kVkDown)},
    {40002, 1141, &CV2DView::OnActionScrollBackward, MakeActionKey(kVkUp)},
    {40046, 1361, &CV2DView::OnActionWindowLevelUp, 0},
    {40047, 1362, &CV2DView::OnActionWindowLevelDown, 0},
    {40004, 1142, &CV2DView::OnActionWindowWidthUp, 0},
    {40005, 1143, &CV2DView::OnActionWindowWidthDown, 0},
    {40008, 1144, &CV2DView::OnActionZoomIn, 0},
    {40009, 1145, &CV2DView::OnActionZoomOut, 0},
    {40018, 1146, &CV2DView::OnActionFirstImage, MakeActionKey(kVkHome)},
    {40019, 1147, &CV2DView::OnActionLastImage, MakeActionKey(kVkEnd)},
    {40021, 1148, &CV2DView::RunAction<&CV2DViewActions::ActionScrollTool>, MakeActionKey('M')},
    {40022, 1149, &CV2DView::RunAction<&CV2DViewActions::ActionToggleDemographic>, MakeActionKey('T')},
    {40012, 1150, &CV2DView::OnActionFilterAPlus, MakeActionKey(kVkTab)},
    {40013, 1151, &CV2DView::OnActionFilterAMinus, 0},
    {40014, 1152, &CV2DView::OnActionFilterBPlus, 0},
    {40015, 1153, &CV2DView::OnActionFilterBMinus, 0},
    {40017, 1154, &CV2DView::OnActionToggleSingleCell, MakeActionKey(kVkSpace)},
    {40023, 1155, &CV2DView::RunAction<&CV2DViewActions::ActionEmpty>, MakeActionKey('S')},
    {40024, 1156, &CV2DView::ActionCopyToClipboardImageOnly, MakeActionKey('C', kVkControl)},
    {40025, 1157, &CV2DView::ActionCopyToClipboardImageSet, 0},
    {40026, 1158, &CV2DView::ActionCopyToClipboardAsShown, 0},
    {40027, 1159, &CV2DView::ActionCopyToClipboardMonitor, 0},
    {40028, 1160, &CV2DView::ActionCopyToClipboardAllScreen, 0},
    {40084, 1360, &CV2DView::ActionCopyToClipboardRegion, 0},
    {40029, 1161, &CV2DView::RunAction<&CV2DViewActions::ActionCalibrationTool>, 0},
    {40030, 1162, &CV2DView::RunAction<&CV2DViewActions::ActionCalibrationMode>, 0},
    {40031, 1165, &CV2DView::RunAction<&CV2DViewActions::ActionPrevSequence>, 0},
    {40032, 1166, &CV2DView::RunAction<&CV2DViewActions::ActionNextSequence>, 0},
    {40033, 1183, &CV2DView::RunAction<&CV2DViewActions::ActionSequenceMode>, 0},
    {40035, 1185, &CV2DView::RunAction<&CV2DViewActions::ActionTogglePointer>, 0},
    {40034, 1182, &CV2DView::RunAction<&CV2DViewActions::ActionOpenWaveform>, 0},
    {40036, 1194, &CV2DView::OnActionAnnotationCommand, 0},
    {40037, 1201, &CV2DView::RunAction<&CV2DViewActions::ActionSyncAll>, 0},
    {40038, 1220, &CV2DView::RunAction<&CV2DViewActions::ActionAlignSync>, 0},
    {40090, 1164, &CV2DView::RunAction<&CV2DViewActions::ActionExportJpeg>, 0},
    {40039, 1245, &CV2DView::RunAction<&CV2DViewActions::ActionToolWindowDisplay>, 0},
    {40040, 1303, &CV2DView::OnActionResetWindowing, 0},
    {40003, 1305, &CV2DView::OnActionPreviousRow, 0},
    {40001, 1306, &CV2DView::OnActionNextRow, 0},
    {40041, 1307, &CV2DView::OnActionPreviousImage, 0},
    {40042, 1308, &CV2DView::OnActionNextImage, 0},
    {40051, kCellLayoutText, &CV2DView::RunAction<&CV2DViewActions::ActionCellLayout1>, 0},
    {40052, kCellLayoutText, &CV2DView::RunAction<&CV2DViewActions::ActionCellLayout2>, 0},
    {40053, kCellLayoutText, &CV2DView::RunAction<&CV2DViewActions::ActionCellLayout3>, 0},
    {40054, kCellLayoutText, &CV2DView::RunAction<&CV2DViewActions::ActionCellLayout4>, 0},
    {40055, kCellLayoutText, &CV2DView::RunAction<&CV2DViewActions::ActionCellLayout5>, 0},
    {40056, kCellLayoutText, &CV2DView::RunAction<&CV2DViewActions::ActionCellLayout6>, 0},
    {40057, kCellLayoutText, &CV2DView::RunAction<&CV2DViewActions::ActionCellLayout7>, 0},
    {40058, kCellLayoutText, &CV2DView::RunAction<&CV2DViewActions::ActionCellLayout8>, 0},
    {40059, kCellLayoutText, &CV2DView::RunAction<&CV2DViewActions::ActionCellLayout9>, 0},
    {40060, kCellLayoutText, &CV2DView::RunAction<&CV2DViewActions::ActionCellLayout10>, 0},
    {40043, 1331, &CV2DView::RunAction<&CV2DViewActions::ActionToggleSync>, 0},
    {40044, 1342, &CV2DView::RunAction<&CV2DViewActions::ActionArchivePresentation>, 0},
    {40045, 1343, &CV2DView::RunAction<&CV2DViewActions::ActionStudyPresentation>, 0},
    {40082, 1355, &CV2DView::RunAction<&CV2DViewActions::ActionCopyPatientID>, 0},
    {40083, 1359, &CV2DView::RunAction<&CV2DViewActions::ActionToggleOverlay>, 0},
    {40085, 1009, &CV2DView::RunAction<&CV2DViewActions::ActionSaveMovie>, 0},
    {40081, 1265, &CV2DView::RunAction<&CV2DViewActions::ActionKeyImage>, 0},
    {40086, 0, &CV2DView::RunAction<&CV2DViewActions::ActionCriticalResult>, 0},
    {40087, 1174, &CV2DView::RunAction<&CV2DViewActions::ActionSaveImage>, 0},
    {45163, 1378, &CV2DView::RunAction<&CV2DViewActions::ActionCapture409>, 0},
    {45164, 1379, &CV2DView::RunAction<&CV2DViewActions::ActionCapture410>, 0},
    {45165, 1380, &CV2DView::RunAction<&CV2DViewActions::ActionCapture411>, 0},
    {45166, 1381, &CV2DView::RunAction<&CV2DViewActions::ActionCapture412>, 0},
    {45167, 1382, &CV2DView::RunAction<&CV2DViewActions::ActionCapture413>, 0},
    {45168, 1383, &CV2DView::RunAction<&CV2DViewActions::ActionCapture415>, 0},
    {45169, 1384, &CV2DView::RunAction<&CV2DViewActions::ActionCapture414>, 0},
};

// RegisterActionTable passes kActionCount and not the size of the vectors. A row added or removed
// without changing the constant would make the manager miss a row or read past the end, so the
// build stops here.
static_assert(sizeof(kRows) / sizeof(kRows[0]) == plimsor::kActionCount);

CString Caption(const Row& row)
{
    if (row.caption == 0)
        return L"View Critical Result";
    CString caption = CV2DMLSupport::GetString(row.caption);
    if (row.caption == kCellLayoutText) {
        CString digits;
        // The number comes from the id: 40051 gives 1 and 40060 gives 10. A cell layout row
        // therefore has to keep its id at 40050 plus its layout number.
        digits.Format(L"%u", row.id - 40050);
        caption += digits;
    }
    return caption;
}

} // namespace v2dactiontable

namespace plimsor {

// Both vectors are emptied first, so a caller may reuse them; afterwards an index in one belongs
// to the same index in the other.
void BuildActionTable(std::vector<_ACTIONINFO>& actions, std::vector<UINT>& keys)
{
    actions.clear();
    keys.clear();
    for (const auto& row : v2dactiontable::kRows) {
        // The cast turns a pointer to a CV2DView member into the catalogue's common handler type.
        // It converts without a check, so the action may be called only on an object that really
        // is a CV2DView.
        actions.emplace_back(v2dactiontable::Caption(row), row.id, static_cast<PFN_VIEW_ACTION>(row.handler), L"2D");
        keys.push_back(row.key);
    }
}

int RegisterActionTable()
{
    std::vector<_ACTIONINFO> actions;
    std::vector<UINT> keys;
    BuildActionTable(actions, keys);
    // The manager gets pointers into two local vectors, which are gone when this function returns,
    // so it can use them only during the call. Before InitFU the lookup gives null and the step is
    // skipped, with 1 returned all the same.
    if (auto* map = static_cast<IVUIMapManager*>(GetHostViewerObject(corbant::kViewerUIMapManager)))
        map->AddActions(actions.data(), kActionCount, L"2D", keys.data());
    return 1;
}

} // namespace plimsor
