// The action catalogue: the viewer's own actions with their default keys, the dedicated
// keypad's, and the plug-ins' through their RegisterAction.
#include "viewer/actions/VUIMapManager.h"

#include "api/framework/ZeltoTrace.h"
#include "api/host/ObjectIds.h"
#include "base/Library.h"
#include "base/Module.h"
#include "viewer/actions/VSysHotKeyActionProcessor.h"
#include "viewer/module/ViewerMLSupport.h"
#include "viewer/module/ViewerObject.h"
#include "viewer/toolbox/VFUManager.h"

#include <vector>

namespace action_catalogue {

using P = CVSysHotKeyActionProcessor;
using Handler = PFN_SYSTEM_ACTION;

constexpr UINT kShift = 0x10;
constexpr UINT kShiftCtrlAlt = 0x33;
constexpr UINT kShiftAlt = 0x22;

// One declaration: id, viewer text (0 with a fixed caption), handler, default key word.
struct Row {
    int id;
    unsigned text;
    const wchar_t* caption;
    Handler handler;
    UINT key;
};

constexpr UINT Key(UINT key, UINT modifiers = 0)
{
    return MakeActionKey(key, modifiers);
}

const Row kSystemRows[] = {
    {45000, 1209, nullptr, &P::ActionSelectThumbnail, Key('1')},
    {45001, 1210, nullptr, &P::ActionSelectThumbnail, Key('2')},
    {45002, 1211, nullptr, &P::ActionSelectThumbnail, Key('3')},
    {45003, 1212, nullptr, &P::ActionSelectThumbnail, Key('4')},
    {45004, 1213, nullptr, &P::ActionSelectThumbnail, Key('5')},
    {45005, 1214, nullptr, &P::ActionSelectThumbnail, Key('6')},
    {45006, 1215, nullptr, &P::ActionSelectThumbnail, Key('7')},
    {45007, 1216, nullptr, &P::ActionSelectThumbnail, Key('8')},
    {45008, 1217, nullptr, &P::ActionSelectThumbnail, Key('9')},
    // The tenth thumbnail is on the digit 0; a word of 0 would mean no key at all.
    {45009, 1218, nullptr, &P::ActionSelectThumbnail, Key('0')},
    {45010, 1219, nullptr, &P::ActionCloseExam, Key('C')},
    {45011, 1220, nullptr, &P::ActionDictate, Key('D')},
    {45012, 1221, nullptr, &P::ActionPlayDictatedData, Key('D', kShift)},
    {45025, 1222, nullptr, &P::ActionTapeDictated, 0},
    {45013, 1223, nullptr, &P::ActionPrint, Key('P')},
    {45014, 1224, nullptr, &P::ActionReport, Key('R')},
    {45015, 1225, nullptr, &P::ActionWorklist, Key('W')},
    {45017, 1226, nullptr, &P::ActionOpenPrevExam, Key(0x25)},
    {45018, 1227, nullptr, &P::ActionOpenNextExam, Key(0x27)},
    {45020, 1228, nullptr, &P::ActionMinimize, Key('N')},
    {45021, 1229, nullptr, &P::ActionCaliper, Key('L')},
    {45028, 1230, nullptr, &P::ActionROICircle, 0},
    {45029, 1231, nullptr, &P::ActionROIRect, 0},
    {45030, 1232, nullptr, &P::ActionROIPolyline, 0},
    {45031, 1233, nullptr, &P::ActionROIFreehand, 0},
    {45032, 1234, nullptr, &P::ActionLine2DArrow, 0},
    {45033, 1235, nullptr, &P::ActionLine2DText, 0},
    {45038, 1236, nullptr, &P::ActionReset, 0},
    {45039, 1237, nullptr, &P::ActionLens, 0},
    {45044, 1073, nullptr, &P::ActionMarking, 0},
    {45045, 1051, nullptr, &P::ActionRectangleShutter, 0},
    {45022, 1238, nullptr, &P::ActionExternalLink1, Key('F')},
    {45023, 1239, nullptr, &P::ActionExternalLink2, 0},
    {45024, 1240, nullptr, &P::ActionExternalLink3, 0},
    {45119, 0, L"External LinkPontrel", &P::ActionExternalLinkPontrel, 0},
    {45026, 1241, nullptr, &P::ActionOpenERNote, Key('E')},
    {45089, 1313, nullptr, &P::ActionSendStudyKey, 0},
    {45027, 1242, nullptr, &P::ActionDynamicScoutNavigator, 0},
    {45034, 1243, nullptr, &P::ActionRefreshExamInfo, 0},
    {45035, 1244, nullptr, &P::ActionActivateOtherApplication, 0},
    {45040, 1247, nullptr, &P::ActionPrevSeries, 0},
    {45041, 1248, nullptr, &P::ActionNextSeries, 0},
    {45042, 1249, nullptr, &P::ActionPrevStudy, 0},
    {45043, 1250, nullptr, &P::ActionNextStudy, 0},
    {45087, 1311, nullptr, &P::ActionPrevSeriesOnCursor, 0},
    {45088, 1312, nullptr, &P::ActionNextSeriesOnCursor, 0},
    {45046, 1041, nullptr, &P::ActionMeasureEllips, 0},
    {45047, 1042, nullptr, &P::ActionMeasureRectangle, 0},
    {45048, 1043, nullptr, &P::ActionMeasureFreehand, 0},
    {45050, 1030, nullptr, &P::ActionArrow, 0},
    {45049, 1002, nullptr, &P::ActionPan, 0},
    {45051, 1013, nullptr, &P::ActionInverse, 0},
    {45052, 1005, nullptr, &P::ActionFIT, 0},
    {45055, 1058, nullptr, &P::Action3DCursor, 0},
    {45053, 1257, nullptr, &P::ActionFullScreen, 0},
    {45054, 1261, nullptr, &P::ActionToggleCrosslink, 0},
    {45056, 1017, nullptr, &P::ActionCaptureImage, 0},
    {45057, 1019, nullptr, &P::ActionCaptureAsShown, 0},
    {45058, 1117, nullptr, &P::ActionCaptureMonitor, 0},
    {45059, 1296, nullptr, &P::ActionApplyDefaultLayout, 0},
    {45061, 1297, nullptr, &P::ActionApplyHP1, 0},
    {45062, 1298, nullptr, &P::ActionApplyHP2, 0},
    {45063, 1299, nullptr, &P::ActionApplyHP3, 0},
    {45064, 1300, nullptr, &P::ActionApplyHP4, 0},
    {45065, 1301, nullptr, &P::ActionApplyHP5, 0},
    {45066, 1302, nullptr, &P::ActionApplyHP6, 0},
    {45067, 1303, nullptr, &P::ActionApplyHP7, 0},
    {45068, 1304, nullptr, &P::ActionApplyHP8, 0},
    {45069, 1307, nullptr, &P::ActionApplyMeasureRatio, 0},
    {45070, 1308, nullptr, &P::ActionAdvancedThumbnail, 0},
    {45080, 1395, nullptr, &P::ActionShiftSeriesPagePrev, 0},
    {45081, 1396, nullptr, &P::ActionShiftSeriesPrev, 0},
    {45082, 1397, nullptr, &P::ActionShiftSeriesNext, 0},
    {45083, 1398, nullptr, &P::ActionShiftSeriesPageNext, 0},
    {45084, 1399, nullptr, &P::ActionSendStudyFolder, 0},
    {45111, 1325, nullptr, &P::ActionStudyListRequest1764, 0},
    {45090, 1314, nullptr, &P::ActionApplyIS1, 0},
    {45091, 1315, nullptr, &P::ActionApplyIS2, 0},
    {45092, 1316, nullptr, &P::ActionApplyIS3, 0},
    {45093, 1317, nullptr, &P::ActionApplyIS4, 0},
    {45094, 1318, nullptr, &P::ActionApplyIS5, 0},
    {45095, 1319, nullptr, &P::ActionApplyIS6, 0},
    {45096, 1320, nullptr, &P::ActionApplyIS7, 0},
    {45097, 1321, nullptr, &P::ActionApplyIS8, 0},
    {45098, 1322, nullptr, &P::ActionApplyIS9, 0},
    {45099, 1323, nullptr, &P::ActionApplyIS10, 0},
    {45100, 1327, nullptr, &P::ActionSendStudyKey2, 0},
    {45101, 1407, nullptr, &P::ActionStudyListRequest1769, 0},
    {45112, 1400, nullptr, &P::ActionDemoJob1, 0},
    {45113, 1401, nullptr, &P::ActionDemoJob2, 0},
    {45114, 1402, nullptr, &P::ActionDemoJob3, 0},
    {45115, 1403, nullptr, &P::ActionDemoJob4, 0},
    {45116, 1404, nullptr, &P::ActionDemoJob5, 0},
    {45117, 1405, nullptr, &P::ActionNextDemoJob, 0},
    {45118, 1406, nullptr, &P::ActionPrevDemoJob, 0},
    {45121, 1356, nullptr, &P::ActionFunctionKey, Key(112)},
    {45122, 1357, nullptr, &P::ActionFunctionKey, Key(113)},
    {45123, 1358, nullptr, &P::ActionFunctionKey, Key(114)},
    {45124, 1359, nullptr, &P::ActionFunctionKey, Key(115)},
    {45125, 1360, nullptr, &P::ActionFunctionKey, Key(116)},
    {45126, 1361, nullptr, &P::ActionFunctionKey, Key(117)},
    {45127, 1362, nullptr, &P::ActionFunctionKey, Key(118)},
    {45128, 1363, nullptr, &P::ActionFunctionKey, Key(119)},
    {45129, 1364, nullptr, &P::ActionFunctionKey, Key(120)},
    {45130, 1365, nullptr, &P::ActionFunctionKey, Key(121)},
    {45131, 1366, nullptr, &P::ActionFunctionKey, Key(122)},
    {45132, 1367, nullptr, &P::ActionFunctionKey, Key(123)},
    {45141, 1368, nullptr, &P::ActionApplyPrevHP, 0},
    {45140, 1369, nullptr, &P::ActionApplyNextHP, 0},
    {45142, 1409, nullptr, &P::ActionToggleThumbnail, 0},
    {45143, 0, L"Critical Result", &P::ActionCriticalResult, 0},
    {45144, 1411, nullptr, &P::ActionDictate2, 0},
    {45145, 0, L"Save Job", &P::ActionSaveJob, 0},
    {45146, 0, L"Open Prev Job", &P::ActionOpenPrevJob, 0},
    {45147, 0, L"Open Next Job", &P::ActionOpenNextJob, 0},
    {45149, 0, L"Zoom", &P::ActionZoom, 0},
    {45151, 1421, nullptr, &P::ActionCineCommand0, 0},
    {45152, 1422, nullptr, &P::ActionCineCommand1, 0},
    {45153, 1423, nullptr, &P::ActionCineCommand3, 0},
    {45154, 1424, nullptr, &P::ActionCineCommand5, 0},
    {45155, 1425, nullptr, &P::ActionCineCommand4, 0},
    {45156, 1426, nullptr, &P::ActionCineCommand6, 0},
    {45157, 1427, nullptr, &P::ActionCineCommand7, 0},
    {45158, 1428, nullptr, &P::ActionCineCommand8, 0},
    {45150, 1293, nullptr, &P::ActionStudyComment, 0},
    {45159, 1353, nullptr, &P::ActionTempVolume, 0},
    {45160, 1468, nullptr, &P::ActionSaveJobToServer, 0},
    {45161, 1479, nullptr, &P::ActionSendHostCommand, 0},
    {45162, 1481, nullptr, &P::ActionToggleFrameSize, 0},
};

static_assert(sizeof(kSystemRows) / sizeof(kSystemRows[0]) == 129);

const Row kDedicatedRows[] = {
    {45042, 1249, nullptr, &P::ActionPrevStudy, Key(0x78, kShiftCtrlAlt)},
    {45043, 1250, nullptr, &P::ActionNextStudy, Key(0x79, kShiftCtrlAlt)},
    {45021, 1229, nullptr, &P::ActionCaliper, Key(0x7A, kShiftCtrlAlt)},
    {45033, 1235, nullptr, &P::ActionLine2DText, Key(0x7B, kShiftCtrlAlt)},
    {45032, 1234, nullptr, &P::ActionLine2DArrow, Key(0x25, kShiftCtrlAlt)},
    {45038, 1236, nullptr, &P::ActionReset, Key(0x27, kShiftCtrlAlt)},
    {45011, 1220, nullptr, &P::ActionDictate, Key(0x26, kShiftCtrlAlt)},
    {45015, 1225, nullptr, &P::ActionWorklist, Key(0x28, kShiftCtrlAlt)},
    {45014, 1224, nullptr, &P::ActionReport, Key(0x24, kShiftCtrlAlt)},
    {45010, 1219, nullptr, &P::ActionCloseExam, Key(0x23, kShiftCtrlAlt)},
    {45070, 1308, nullptr, &P::ActionAdvancedThumbnail, Key('K', kShiftAlt)},
    {45085, 1003, nullptr, &P::ActionWindowing, Key('L', kShiftAlt)},
    // The fall-back pair: moving between patients.
    {45017, 1226, nullptr, &P::ActionDedicatedMovePatientPrev, Key('J', kShiftAlt)},
    {45018, 1227, nullptr, &P::ActionDedicatedMovePatientNext, Key('H', kShiftAlt)},
};

constexpr int kDedicatedCount = 12;

// The declarations and default words of the rows [first, last).
void BuildDeclarations(const Row* first, const Row* last, LPCWSTR module, std::vector<_ACTIONINFO>& actions,
                       std::vector<UINT>& keys)
{
    for (const Row* row = first; row != last; ++row) {
        const CString caption = row->caption != nullptr ? CString(row->caption) : LoadViewerString(row->text);
        actions.emplace_back(caption, static_cast<UINT>(row->id), row->handler, CString(module));
        keys.push_back(row->key);
    }
}

} // namespace action_catalogue

CString LoadViewerString(unsigned int id)
{
    return CVViewerMLSupport::GetString(id);
}

void CVUIMapManager::RegisterSystemActions()
{
    std::vector<_ACTIONINFO> actions;
    std::vector<UINT> keys;
    const auto& rows = action_catalogue::kSystemRows;
    action_catalogue::BuildDeclarations(std::begin(rows), std::end(rows), L"SYSTEM", actions, keys);
    AddActions(actions.data(), static_cast<int>(actions.size()), L"SYSTEM", keys.data());
}

void RegisterDedicatedHotKeys()
{
    auto* keyMap = static_cast<IVUIMapManager*>(GetViewerObject(corbant::kViewerUIMapManager));
    if (keyMap == nullptr)
        return;
    std::vector<_ACTIONINFO> actions;
    std::vector<UINT> keys;
    const auto& rows = action_catalogue::kDedicatedRows;
    action_catalogue::BuildDeclarations(std::begin(rows), std::end(rows), L"DEDICATED_HOTKEY", actions, keys);
    const int dedicated = action_catalogue::kDedicatedCount;
    keyMap->AddActions(actions.data(), dedicated, L"DEDICATED_HOTKEY", keys.data());
    keyMap->AddFallbackActions(actions.data() + dedicated, static_cast<int>(actions.size()) - dedicated,
                               L"DEDICATED_HOTKEY", keys.data() + dedicated);
}

void CVUIMapManager::RegisterPluginActions()
{
    auto* units = dynamic_cast<CVFUManager*>(static_cast<IVFUManager*>(GetViewerObject(corbant::kViewerFUManager)));
    if (units == nullptr)
        return;
    using PFN_REGISTER_ACTION = int (*)();
    for (int i = 0; i < units->GetFUCount(); ++i) {
        const _FU_ENTITY entity = units->GetFUEntityAt(i);
        if (entity.module == nullptr)
            continue;
        // The symbol search of a library handle also walks the libraries it depends on; only an
        // entry the plug-in itself defines is called.
        const FARPROC entry = GetProcAddress(entity.module, "RegisterAction");
        if (entry == nullptr || base::GetModuleOfAddress(reinterpret_cast<const void*>(entry)) != entity.module) {
            continue;
        }
        reinterpret_cast<PFN_REGISTER_ACTION>(entry)();
    }
}
