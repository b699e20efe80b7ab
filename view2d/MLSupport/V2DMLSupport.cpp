#include "view2d/MLSupport/V2DMLSupport.h"

#include <atomic>
#include <map>

namespace v2dmlsupport {

const std::map<unsigned int, const wchar_t*>& Table()
{
    static const std::map<unsigned int, const wchar_t*> table = {
        {1000, L"Auto Windowing"},
        {1009, L"Save Series as Movie"},
        {1100, L"Images uploaded."},
        {1101, L"The upload failed."},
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

std::atomic<int> g_tableLoaded{0};

} // namespace v2dmlsupport

int CV2DMLSupport::LoadStringTable()
{
    v2dmlsupport::g_tableLoaded = 1;
    return 1;
}

void CV2DMLSupport::UnloadStringTable()
{
    v2dmlsupport::g_tableLoaded = 0;
}

int CV2DMLSupport::IsStringTableLoaded()
{
    return v2dmlsupport::g_tableLoaded;
}

CString CV2DMLSupport::GetString(unsigned int id)
{
    if (v2dmlsupport::g_tableLoaded == 0)
        return CString();
    const auto& table = v2dmlsupport::Table();
    const auto it = table.find(id);
    return it == table.end() ? CString() : CString(it->second);
}
