/*
 * Gives the 2D view's texts by number from a table built into the program. A single flag decides
 * whether GetString answers at all: LoadStringTable must come first, and after UnloadStringTable
 * each lookup gives an empty string again. Loading and unloading only switch that flag; the table
 * itself is made at the first lookup that finds the flag set, and stays until the program ends.
 */
#include "view2d/MLSupport/V2DMLSupport.h"

#include <atomic>
#include <map>

namespace v2dmlsupport {

// The one way to the texts. The reference returned stays valid across loading and unloading, as
// neither touches the map.
const std::map<unsigned int, const wchar_t*>& Table()
{
    // Built once, on the first call, even if several threads arrive together; being const, it can
    // then be searched by them without a lock. The map orders the entries by id, so their order
    // here does not matter. An id entered twice compiles without an error, but only one of its
    // texts is kept, so check that a new number is free. Different ids may share a text, as 1027
    // and 1093 do. The values point to literals, which live as long as the program, so nothing has
    // to be freed.
    static const std::map<unsigned int, const wchar_t*> table = {
        {1000, L"Auto Windowing"},
        {1001, L"Auto Windowing of a Region"},
        {1002, L"Line"},
        {1003, L"Angle"},
        {1004, L"Rectangle"},
        {1005, L"Ellipse"},
        {1006, L"Text"},
        {1007, L"Pixel Spacing Calibration"},
        {1008, L"Arrow"},
        {1009, L"Save Series as Movie"},
        {1010, L"Delete Annotation"},
        {1011, L"Delete All Annotations"},
        {1012, L"Show or Hide Annotations"},
        {1013, L"Annotation Properties"},
        {1015, L"Reset"},
        {1016, L"Properties"},
        {1026, L"Threshold"},
        {1027, L"Off"},
        {1028, L"Region Growing"},
        {1029, L"Brush"},
        {1030, L"Eraser"},
        {1031, L"Cut Inside"},
        {1032, L"Cut Outside"},
        {1033, L"Seed Point"},
        {1034, L"Dilate"},
        {1035, L"Erode"},
        {1036, L"Subtract"},
        {1037, L"Fill Holes"},
        {1038, L"Undo"},
        {1039, L"Undo Last Step"},
        {1040, L"Reset all segmentation objects?"},
        {1041, L"Histogram"},
        {1042, L"Done"},
        {1043, L"Remove"},
        {1044, L"Cancel"},
        {1045, L"Union"},
        {1046, L"Difference"},
        {1047, L"Exclusive"},
        {1048, L"Intersection"},
        {1051, L"Choose the three objects first."},
        {1052, L"Remove Fragment"},
        {1053, L"Polyline"},
        {1059, L"Select Images of the Page"},
        {1060, L"Select All Images"},
        {1061, L"Clear Selection"},
        {1062, L"Selection"},
        {1063, L"Pan"},
        {1064, L"Zoom"},
        {1065, L"Zoom Factor"},
        {1066, L"Windowing"},
        {1067, L"Apply Presentation State"},
        {1068, L"Presentation States"},
        {1072, L"Key Images"},
        {1074, L"Key Objects"},
        {1075, L"Study Preview"},
        {1076, L"Selected Images"},
        {1077, L"Current Image"},
        {1078, L"Current Page"},
        {1079, L"Current Cell"},
        {1080, L"Whole View"},
        {1081, L"Capture"},
        {1092, L"On"},
        {1093, L"Off"},
        {1094, L"Demographics"},
        {1095, L"Annotations"},
        {1097, L"Default Windowing"},
        {1098, L"Windowing Presets"},
        {1099, L"2D Settings..."},
        {1102, L"Zoom Steps..."},
        {1103, L"Overlays"},
        {1112, L"Share"},
        {1114, L"Copy to Clipboard"},
        {1115, L"Copy Region"},
        {1116, L"Copy Page"},
        {1117, L"Paste Annotations"},
        {1118, L"Share Image"},
        {1126, L"Structured Reports"},
        {1128, L"Study Reports"},
        {1129, L"ECG"},
        {1130, L"Modalities..."},
        {1136, L"Pointer"},
        {1171, L"Image Only"},
        {1175, L"Select Export Folder"},
        {1202, L"Open Layout Menu"},
        {1282, L"Context Toolbar"},
        {1283, L"Digital Subtraction"},
        {1301, L"Windowing Presets..."},
        {1311, L"Capture List"},
        {1329, L"Scout Lines"},
        {1356, L"Study Notice"},
        {1358, L"All Images"},
        {1376, L"Capture Image Only"},
        {1100, L"Images uploaded."},
        {1101, L"The upload failed."},
        {1120, L"Cobb Angle"},
        {1131, L"Threshold Range"},
        {1132, L"Region Growing Tolerance"},
        {1134, L"Threshold Range Only"},
        {1139, L"Hidden images cannot be sent by e-mail."},
        {1140, L"Next Page"},
        {1141, L"Previous Page"},
        {1142, L"Window Width Down"},
        {1143, L"Window Width Up"},
        {1144, L"Zoom In"},
        {1145, L"Zoom Out"},
        {1146, L"First Image"},
        {1147, L"Last Image"},
        {1148, L"Image Scroll Tool"},
        {1149, L"Show or Hide Demographic Information"},
        {1150, L"Sharpen More"},
        {1151, L"Sharpen Less"},
        {1152, L"Smooth More"},
        {1153, L"Smooth Less"},
        {1154, L"Toggle Single Cell"},
        {1155, L"No Action"},
        {1156, L"Copy Image to Clipboard"},
        {1157, L"Copy Image Set to Clipboard"},
        {1158, L"Copy as Shown to Clipboard"},
        {1159, L"Copy Monitor to Clipboard"},
        {1160, L"Copy All Screens to Clipboard"},
        {1161, L"Calibration Tool"},
        {1162, L"Calibration Mode"},
        {1164, L"Export Shown Images as JPEG"},
        {1165, L"Previous Sequence"},
        {1166, L"Next Sequence"},
        {1167, L"Show Outline"},
        {1168, L"Connected Region Only"},
        {1169, L"Apply"},
        {1174, L"Save Current Image"},
        {1182, L"Open Waveform"},
        {1183, L"Change Sequence Mode"},
        {1185, L"Toggle Pointer Tool"},
        {1194, L"Toggle Image Marker"},
        {1201, L"Synchronise All Views"},
        {1220, L"Align Synchronised Views"},
        {1245, L"Toggle Tool Window Display"},
        {1265, L"Toggle Key Image"},
        {1302, L"Available only for studies from the archive."},
        {1303, L"Invert Image"},
        {1305, L"Previous Row"},
        {1306, L"Next Row"},
        {1307, L"Previous Image"},
        {1308, L"Next Image"},
        {1328, L"Cell layout "},
        {1331, L"Toggle Synchronisation"},
        {1342, L"Show Presentation States of the Archive"},
        {1343, L"Show Presentation States of the Study"},
        {1355, L"Copy Patient ID to Clipboard"},
        {1359, L"Toggle Overlay"},
        {1360, L"Copy Region to Clipboard"},
        {1361, L"Window Level Down"},
        {1362, L"Window Level Up"},
        {1366, L"Monitor Cine"},
        {1370, L"Play Cine"},
        {1371, L"Stop Cine"},
        {1372, L"Save Job"},
        {1373, L"Previous Saved Job"},
        {1374, L"Next Saved Job"},
        {1375, L"Key Image"},
        {1377, L"Point"},
        {1378, L"Capture All Images"},
        {1379, L"Capture View"},
        {1380, L"Capture Visible Cells"},
        {1381, L"Capture Monitor"},
        {1382, L"Capture All Monitors"},
        {1383, L"Capture Screen Region"},
        {1384, L"Capture Presentation"},
    };
    return table;
}

// A switch, not a count of users: after two loads a single unload turns the texts off for
// everyone. It is atomic because it may be set and read from different threads. It starts at 0, so
// lookups before the first load give empty strings.
std::atomic<int> g_tableLoaded{0};

} // namespace v2dmlsupport

// Cannot fail, as nothing is read from outside; the answer is 1 on repeated calls too.
int CV2DMLSupport::LoadStringTable()
{
    v2dmlsupport::g_tableLoaded = 1;
    return 1;
}

// Frees nothing. Strings already handed out are the callers' own CString objects and stay usable,
// and a later load makes the same texts available again.
void CV2DMLSupport::UnloadStringTable()
{
    v2dmlsupport::g_tableLoaded = 0;
}

// Tells only whether lookups are switched on, not whether the map has been built yet.
int CV2DMLSupport::IsStringTableLoaded()
{
    return v2dmlsupport::g_tableLoaded;
}

// An empty result has two causes, the table not being loaded or the id having no entry. A caller
// that must tell them apart asks IsStringTableLoaded.
CString CV2DMLSupport::GetString(unsigned int id)
{
    // The flag is tested once. If another thread unloads right after it, this lookup still
    // finishes normally, because the map remains in place.
    if (v2dmlsupport::g_tableLoaded == 0)
        return CString();
    const auto& table = v2dmlsupport::Table();
    // find leaves the map as it is for an unknown id; operator[] would have to insert one and
    // cannot be used on a const map.
    const auto it = table.find(id);
    // The numbers have gaps: 1013 gives \"Annotation Properties\", but 1014 has no entry and gives
    // an empty string. Texts are returned exactly as entered, including the space that ends 1328.
    return it == table.end() ? CString() : CString(it->second);
}
