// The unit's property text: the FU_Property fragment that layouts and hanging protocols carry
// per pane.
#include "view2d/V2DFunctionUnit.h"

#include "api/framework/Param2DIds.h"
#include "api/framework/VParamIDGen.h"
#include "api/framework/WindowingParamIds.h"
#include "api/framework/ZeltoTrace.h"
#include "api/host/XmlHelpers.h"
#include "view2d/V2DParamSet.h"

#include <climits>
#include <cwchar>

namespace v2dfunctionunitproperty {

constexpr wchar_t kNodePath[] = L"FU_Property/ViewParam_2D";

// The child's text as "%d" into value; a missing child or a text that is no number leaves it.
void ReadInt(IXMLDOMNodePtr parent, LPCWSTR name, int& value)
{
    IXMLDOMNodePtr child = SelectSingleNode(parent, name);
    if (!child)
        return;
    // The number goes through a local so that a text such as "abc" leaves the caller's default in
    // place. A text such as "12px" still counts as 12, because %d stops at the first character
    // that is no digit.
    int read = 0;
    if (std::swscanf(static_cast<LPCWSTR>(GetNodeText(child)), L"%d", &read) == 1)
        value = read;
}

void WriteInt(IXMLDOMNodePtr parent, LPCWSTR name, int value)
{
    AppendChildElement(parent, name, value, 0);
}

// Products below the int range are exact in a double; larger ones are clamped.
int ClampToInt(double value)
{
    if (value < 0)
        return 0;
    return value > INT_MAX ? INT_MAX : static_cast<int>(value);
}

} // namespace v2dfunctionunitproperty

// Resets just the layout, window and zoom values. Filter, sort, rotation, overlay and page
// settings keep what an earlier text gave them.
void CV2DFunctionUnit::ResetPropertyDefaults()
{
    m_rows = 1;
    m_cols = 1;
    m_monitors = {1, 1};
    m_windowLevel = 0;
    m_windowWidth = 0;
    m_zoom = 0;
}

// The answer is 2 on each path, so the caller cannot tell from it whether the text was accepted; a
// rejected text shows only in the trace and in the default layout.
int CV2DFunctionUnit::SetXMLProperty(CString text)
{
    using v2dfunctionunitproperty::ReadInt;
    ZeltoTraceEx(L"[CV2DFunctionUnit::SetXMLProperty] m_iRow\t\t\t\t= %d\n", m_rows);
    ZeltoTraceEx(L"[CV2DFunctionUnit::SetXMLProperty] m_iCol\t\t\t\t= %d\n", m_cols);
    ZeltoTraceEx(L"[CV2DFunctionUnit::SetXMLProperty] m_szNumOfMonitor.cx\t= %d\n", m_monitors.cx);
    ZeltoTraceEx(L"[CV2DFunctionUnit::SetXMLProperty] m_szNumOfMonitor.cy\t= %d\n", m_monitors.cy);
    IXMLDOMDocumentPtr document = CreateEmptyXMLDocument(FALSE);
    if (!document || text.IsEmpty() || !document->loadXML(text)) {
        ZeltoTraceEx(L"[CV2DFunctionUnit::SetXMLProperty] Invalid XML\n");
        ResetPropertyDefaults();
        return 2;
    }
    // Rows and columns start again from 1 for each text, so a missing child means 1. The other
    // values read with ReadInt have no such restart: a child missing from this text keeps the
    // value held before.
    m_rows = 1;
    m_cols = 1;
    IXMLDOMNodePtr node = SelectSingleNode(document, v2dfunctionunitproperty::kNodePath);
    if (!node) {
        ZeltoTraceEx(L"[CV2DFunctionUnit::SetXMLProperty] Invalid Node\n");
        ResetPropertyDefaults();
        return 2;
    }
    ZeltoTraceEx(L"[CV2DFunctionUnit::Parse XMLProperty\n");
    ReadInt(node, L"rows", m_rows);
    ReadInt(node, L"cols", m_cols);
    if (m_rows == 0) {
        ZeltoTraceEx(L"[CV2DFunctionUnit::SetXMLProperty\t- m_iRow is 0\n");
        m_rows = 1;
    }
    if (m_cols == 0) {
        ZeltoTraceEx(L"[CV2DFunctionUnit::SetXMLProperty\t- m_iCol is 0\n");
        m_cols = 1;
    }
    // In m_monitors cx holds the monitor rows and cy the columns. The detour through int locals is
    // needed because ReadInt takes an int reference and the members of SIZE are LONG.
    int monitorRows = m_monitors.cx;
    int monitorCols = m_monitors.cy;
    ReadInt(node, L"monitor_rows", monitorRows);
    ReadInt(node, L"monitor_cols", monitorCols);
    m_monitors = {monitorRows, monitorCols};
    if (m_monitors.cy == 0) {
        ZeltoTraceEx(L"[CV2DFunctionUnit::SetXMLProperty\t- NumOfMonitor.cy is 0\n");
        m_monitors.cy = 1;
    }
    if (m_monitors.cx == 0) {
        ZeltoTraceEx(L"[CV2DFunctionUnit::SetXMLProperty\t- NumOfMonitor.cx is 0\n");
        m_monitors.cx = 1;
    }
    ReadInt(node, L"window_width", m_windowWidth);
    ReadInt(node, L"window_level", m_windowLevel);
    ReadInt(node, L"zoom", m_zoom);
    ReadInt(node, L"filter_type", m_filterType);
    ReadInt(node, L"filter_strength", m_filterStrength);
    ReadInt(node, L"sort_option", m_sortOption);

    // Pages count from 1, so a missing or unreadable page_no leads to first image 0. A leading "="
    // is taken off before the number is parsed and remembered in m_pagePrefix: "=3" gives prefix 1
    // and page 3.
    int page = 1;
    m_pagePrefix = 0;
    if (IXMLDOMNodePtr pageNode = SelectSingleNode(node, L"page_no")) {
        CString pageText = GetNodeText(pageNode);
        if (pageText.Left(1) == L"=") {
            m_pagePrefix = 1;
            pageText = pageText.Mid(1);
        }
        std::swscanf(static_cast<LPCWSTR>(pageText), L"%d", &page);
    }
    // Page, rows and cols come from outside: the product is taken wide and kept in range.
    m_firstImage = v2dfunctionunitproperty::ClampToInt((static_cast<double>(page) - 1) * m_cols * m_rows);

    ReadInt(node, L"display_page_type", m_displayPageType);
    ReadInt(node, L"display_page_location", m_displayPageLocation);
    ReadInt(node, L"rotate_type", m_rotateType);
    ReadInt(node, L"auto_gsps_apply", m_autoPresentation);
    ReadInt(node, L"overlay_onoff", m_overlay);
    return 2;
}

CString CV2DFunctionUnit::GetXMLProperty()
{
    using v2dfunctionunitproperty::WriteInt;
    IXMLDOMNodePtr root = CreateXMLDocument(L"FU_Property", FALSE);
    if (!root)
        return CString();
    IXMLDOMNodePtr node = AppendChildElement(root, L"ViewParam_2D", CString(), 0);
    int width = 0;
    int level = 0;
    int filterType = 5;
    int filterStrength = 0;
    if (m_paramSet != nullptr) {
        // Window and filter are taken from the parameter set at the current first image, not from
        // the members that SetXMLProperty filled. Width and level stay 0 unless the windowing
        // there is marked as changed; without a parameter set the defaults above are written.
        const int current = ReadParamInt(corbant::kView2DFirstImage, -1, 0);
        if (ReadParamInt(corbant::kImage2DWindowingChanged, current, 0) != 0) {
            width = ReadParamInt(corbant::kWindowWidth, current, 0);
            level = ReadParamInt(corbant::kWindowCentre, current, 0);
        }
        filterType = ReadParamInt(corbant::kImage2DFilterType, current, filterType);
        filterStrength = ReadParamInt(corbant::kImage2DFilterStrength, current, 0);
    }
    WriteInt(node, L"rows", m_rows);
    WriteInt(node, L"cols", m_cols);
    WriteInt(node, L"monitor_rows", m_monitors.cx);
    WriteInt(node, L"monitor_cols", m_monitors.cy);
    WriteInt(node, L"window_width", width);
    WriteInt(node, L"window_level", level);
    WriteInt(node, L"zoom", m_zoom);
    WriteInt(node, L"filter_type", filterType);
    WriteInt(node, L"filter_strength", filterStrength);
    WriteInt(node, L"sort_option", m_sortOption);
    // Reverses the page calculation of SetXMLProperty: first image 16 in a grid of 2 by 4 gives 16
    // / 8 + 1 = page 3, and so does image 19, as the division drops the remainder. The product is
    // taken in 64 bits because two ints can overflow, and a count of 0 or less skips the division
    // and treats each image as its own page.
    const long long cells = static_cast<long long>(m_rows) * m_cols;
    const long long page = cells > 0 ? m_firstImage / cells + 1 : static_cast<long long>(m_firstImage) + 1;
    WriteInt(node, L"page_no", v2dfunctionunitproperty::ClampToInt(static_cast<double>(page)));
    // The reader takes these too; without them a layout saved as a protocol would lose them.
    WriteInt(node, L"display_page_type", m_displayPageType);
    WriteInt(node, L"display_page_location", m_displayPageLocation);
    WriteInt(node, L"rotate_type", m_rotateType);
    WriteInt(node, L"auto_gsps_apply", m_autoPresentation);
    WriteInt(node, L"overlay_onoff", m_overlay);
    return root->Getxml();
}
