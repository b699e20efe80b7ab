/*
 * Looks up the viewer's texts by number in a fixed table compiled into the library. Loading and
 * unloading do not touch that table; they only flip a flag, which GetString checks before it
 * searches. A caller therefore has to load first: until then, and again after unloading, each
 * lookup gives an empty string.
 */
#include "viewer/module/ViewerMLSupport.h"

#include <atomic>
#include <map>

namespace viewer_ml_support {

// The library's texts by id, added with the parts that show them.
const std::map<unsigned int, const wchar_t*>& Table()
{
    // Built once, on the first call, and kept until static objects are destroyed; threads that
    // arrive during construction wait for it. The map holds pointers only, so a text must be a
    // literal or live as long as the table. Entries may stand in any order, since the map sorts by
    // id, but an id should appear once: a repeated one compiles without error and leaves just one
    // of its texts.
    static const std::map<unsigned int, const wchar_t*> table = {
        {1002, L"Pan"},
        {1003, L"Windowing"},
        {1005, L"Fit to window"},
        {1013, L"Inverse"},
        {1017, L"Capture image"},
        {1019, L"Capture as shown"},
        {1030, L"Arrow"},
        {1041, L"Ellipse measurement"},
        {1042, L"Rectangle measurement"},
        {1043, L"Freehand measurement"},
        {1051, L"Rectangle shutter"},
        {1058, L"3D cursor"},
        {1072, L"Close all open exams and quit the viewer?"},
        {1073, L"Marking"},
        {1086, L"All"},
        {1117, L"Capture monitor"},
        {1159, L"Viewer"},
        {1160, L"Monitors"},
        {1161, L"Default layout"},
        {1162, L"Hot keys"},
        {1163, L"Annotations"},
        {1164, L"Toolbars"},
        {1165, L"Loading"},
        {1174, L"Clipboard"},
        {1180, L"Delete the selected captured images?"},
        {1209, L"Thumbnail 1"},
        {1210, L"Thumbnail 2"},
        {1211, L"Thumbnail 3"},
        {1212, L"Thumbnail 4"},
        {1213, L"Thumbnail 5"},
        {1214, L"Thumbnail 6"},
        {1215, L"Thumbnail 7"},
        {1216, L"Thumbnail 8"},
        {1217, L"Thumbnail 9"},
        {1218, L"Thumbnail 10"},
        {1219, L"Close exam"},
        {1220, L"Dictate"},
        {1221, L"Play dictation"},
        {1222, L"Tape dictated"},
        {1223, L"Print"},
        {1224, L"Report"},
        {1225, L"Worklist"},
        {1226, L"Previous exam"},
        {1227, L"Next exam"},
        {1228, L"Minimize"},
        {1229, L"Caliper"},
        {1230, L"Circle ROI"},
        {1231, L"Rectangle ROI"},
        {1232, L"Polyline ROI"},
        {1233, L"Freehand ROI"},
        {1234, L"Arrow annotation"},
        {1235, L"Text annotation"},
        {1236, L"Reset"},
        {1237, L"Lens"},
        {1238, L"External link 1"},
        {1239, L"External link 2"},
        {1240, L"External link 3"},
        {1241, L"ER note"},
        {1242, L"Dynamic scout navigator"},
        {1243, L"Refresh exam information"},
        {1244, L"Activate other application"},
        {1247, L"Previous series"},
        {1248, L"Next series"},
        {1249, L"Previous study"},
        {1250, L"Next study"},
        {1257, L"Full screen"},
        {1261, L"Cross-link"},
        {1283, L"Close the open exams before changing this option."},
        {1284, L"Study information"},
        {1293, L"Study comment"},
        {1296, L"Default layout of the study"},
        {1297, L"Hanging protocol 1"},
        {1298, L"Hanging protocol 2"},
        {1299, L"Hanging protocol 3"},
        {1300, L"Hanging protocol 4"},
        {1301, L"Hanging protocol 5"},
        {1302, L"Hanging protocol 6"},
        {1303, L"Hanging protocol 7"},
        {1304, L"Hanging protocol 8"},
        {1307, L"Apply measure ratio"},
        {1308, L"Advanced thumbnails"},
        {1311, L"Previous series at the cursor"},
        {1312, L"Next series at the cursor"},
        {1313, L"Send study key"},
        {1314, L"Image-set preset 1"},
        {1315, L"Image-set preset 2"},
        {1316, L"Image-set preset 3"},
        {1317, L"Image-set preset 4"},
        {1318, L"Image-set preset 5"},
        {1319, L"Image-set preset 6"},
        {1320, L"Image-set preset 7"},
        {1321, L"Image-set preset 8"},
        {1322, L"Image-set preset 9"},
        {1323, L"Image-set preset 10"},
        {1325, L"Study-list request"},
        {1327, L"Send study key 2"},
        {1329, L"Layout Choice"},
        {1330, L"Enhanced Layout"},
        {1333, L"Right"},
        {1334, L"Left"},
        {1340, L"The study could not be laid out and was closed."},
        {1353, L"Temporary volume"},
        {1356, L"Function key F1"},
        {1357, L"Function key F2"},
        {1358, L"Function key F3"},
        {1359, L"Function key F4"},
        {1360, L"Function key F5"},
        {1361, L"Function key F6"},
        {1362, L"Function key F7"},
        {1363, L"Function key F8"},
        {1364, L"Function key F9"},
        {1365, L"Function key F10"},
        {1366, L"Function key F11"},
        {1367, L"Function key F12"},
        {1368, L"Previous hanging protocol"},
        {1369, L"Next hanging protocol"},
        {1371, L"Default hanging protocol"},
        {1395, L"Shift series: previous page"},
        {1396, L"Shift series: previous"},
        {1397, L"Shift series: next"},
        {1398, L"Shift series: next page"},
        {1399, L"Send study folder"},
        {1400, L"Demo job 1"},
        {1401, L"Demo job 2"},
        {1402, L"Demo job 3"},
        {1403, L"Demo job 4"},
        {1404, L"Demo job 5"},
        {1405, L"Next demo job"},
        {1406, L"Previous demo job"},
        {1407, L"Study-list request 2"},
        {1408, L"None"},
        {1409, L"Show or hide thumbnails"},
        {1411, L"Dictate 2"},
        {1421, L"Cine: play"},
        {1422, L"Cine: stop"},
        {1423, L"Cine: previous frame"},
        {1424, L"Cine: next frame"},
        {1425, L"Cine: first frame"},
        {1426, L"Cine: last frame"},
        {1427, L"Cine: faster"},
        {1428, L"Cine: slower"},
        {1468, L"Save job to server"},
        {1479, L"Send host command"},
        {1481, L"Toggle frame size"},
    };
    // Returned by const reference, so a lookup copies no map; iterators into it stay valid because
    // nothing alters it after construction.
    return table;
}

// Holds 0 before any code of the library runs, so a lookup from an early static object gets an
// empty string. It is a flag and not a counter: two loads followed by one unload leave the texts
// switched off.
std::atomic<int> g_loaded{0};

} // namespace viewer_ml_support

// Has no way to fail and returns 1 each time; calling it again while loaded changes nothing.
int CVViewerMLSupport::LoadStringTable()
{
    viewer_ml_support::g_loaded = 1;
    return 1;
}

// Frees nothing. A lookup on another thread that has just passed the flag check still finds the
// table intact, and a later load makes the texts available again without rebuilding it.
void CVViewerMLSupport::UnloadStringTable()
{
    viewer_ml_support::g_loaded = 0;
}

int CVViewerMLSupport::IsStringTableLoaded()
{
    // Gives 1 or 0 for this moment only; another thread can flip the flag right after the read.
    return viewer_ml_support::g_loaded;
}

// An empty result has two causes that the caller cannot tell apart: the table is not loaded, or
// the id has no entry. Once loaded, 1086 gives "All" while 1087, which is not in the table, gives
// an empty string.
CString CVViewerMLSupport::GetString(unsigned int id)
{
    if (viewer_ml_support::g_loaded == 0)
        return CString();
    const auto& table = viewer_ml_support::Table();
    // A search by key and not an index, so gaps between the ids do no harm and any unsigned value
    // may be passed.
    const auto found = table.find(id);
    return found != table.end() ? CString(found->second) : CString();
}
