/*
 * Writes attribute texts from a function unit's layout into three corners of a view, in a font
 * scaled to its width. Draw reads the style, flags and parent's rectangle afresh, then DrawCorners
 * places the rows, with RowText and GetDisplayInfo supplying the text. BandHeight works out the
 * space those rows take without painting, so both must keep the same margin, line height and font.
 * Draw alone fills m_style, so a band height follows the style of the latest drawing.
 */
#include "Gorvane/VUIDisplayDICOM.h"

#include "Gorvane/GorvaneEntry.h"
#include "Wendril/EXResMngr.h"
#include "api/config/Layout4Demographic.h"
#include "api/config/VProperties.h"
#include "api/framework/VParamIDGen.h"
#include "api/framework/VParameter.h"
#include "api/host/IVLayoutManager.h"
#include "api/host/IVPropertyManager.h"
#include "api/host/IVRelationManager.h"
#include "api/host/ObjectIds.h"
#include "api/instance/VDataInstanceInfo.h"
#include "api/render2d/VView.h"
#include "api/render3d/VDataUnit.h"
#include "api/study/VDataSeriesInfo.h"
#include "api/study/VDataStudyInfo.h"
#include "ui/DC.h"
#include "ui/Font.h"

#include <algorithm>

namespace vuidisplaydicom {

constexpr unsigned int kStyle = 12120;
constexpr unsigned int kOtherStudyStyle = 12121;
constexpr unsigned int kAnnotation = 10104;
constexpr unsigned int kDemographic = 10105;
constexpr unsigned int kCellOffset = 10419;
constexpr unsigned int kImageComments = 0x00204000;
constexpr int kResourceManager = 1008;
constexpr int kMargin = 4;
constexpr int kCommentLength = 20;

IVPropertyManager* Properties()
{
    return static_cast<IVPropertyManager*>(GetViewerObjectUI2(corbant::kViewerPropertyManager));
}

IVRelationManager* Relations()
{
    return static_cast<IVRelationManager*>(GetViewerObjectUI2(corbant::kViewerRelationManager));
}

int IntProperty(CVProperties* set, unsigned int id, int preset)
{
    // The preset stands whenever the set leaves value unwritten; callers pass 1, so texts show
    // unless a set turns them off.
    int value = preset;
    set->GetProperty(id, &value, nullptr);
    return value;
}

float Zoom()
{
    const auto* resources = static_cast<CEXResMngr*>(GetGlobalObjectUI2(kResourceManager));
    return resources != nullptr ? resources->GetZoom() : 1.0f;
}

} // namespace vuidisplaydicom

CVUIDisplayDICOM::CVUIDisplayDICOM() : CVUIComponent(0) {}

int CVUIDisplayDICOM::Show(int shown)
{
    m_shown = shown;
    return 2;
}

int CVUIDisplayDICOM::SetPosition(RECT* rect)
{
    // Draw overwrites this with the parent's rectangle when the parent is a CVUIComponent, so the
    // value set here lasts only without one.
    if (rect != nullptr)
        m_position = *rect;
    return 2;
}

int CVUIDisplayDICOM::Update(CVSubject* subject, std::uint64_t)
{
    return subject != nullptr && subject->GetSubjectType() == corbant::kPropertiesSubjectType ? 1 : 0;
}

CVView* CVUIDisplayDICOM::RootView() { return dynamic_cast<CVView*>(GetRoot()); }

CString CVUIDisplayDICOM::PropertySetName(const CString& fuName)
{
    // Four characters or more are needed for a change: "MPR2" gives "MPR", while "MPR" itself and
    // "FusionMPR" come back as they are.
    return fuName.GetLength() >= 4 && fuName.Left(3) == L"MPR" ? CString(L"MPR") : fuName;
}

int CVUIDisplayDICOM::FontHeight(int width, int size, float zoom)
{
    // n grows by one for every 40 pixels of width and also caps the result. At width 600, size 12
    // and zoom 1, n is 16 and the height 15 * 12 / 15 = 12; size 20 would give 20 and is held at
    // 16.
    const int n = static_cast<int>(width / 40.0 + 1.0);
    const int height = static_cast<int>(static_cast<float>(n - 1) * static_cast<float>(size) * zoom / 15.0f);
    return n < height ? n : height;
}

CString CVUIDisplayDICOM::JoinRow(const CString& first, const CString& second, const CString& third)
{
    CString row = first;
    for (const CString* cell : {&second, &third}) {
        // A bar goes only between two texts: "A", "", "C" gives "A|C", and "", "B", "" gives plain
        // "B".
        if (!cell->IsEmpty() && !row.IsEmpty())
            row += L"|";
        row += *cell;
    }
    return row;
}

// Without a data unit the answer is empty, not the fallback; the fallback is for a lookup that
// answers 0 or finds an empty text.
CString CVUIDisplayDICOM::GetDisplayInfo(unsigned int tag, int selector, const CString& lookup, const CString& fallback)
{
    IVRelationManager* relations = vuidisplaydicom::Relations();
    CVView* root = RootView();
    auto* unit = relations != nullptr && root != nullptr ? dynamic_cast<CVDataUnit*>(relations->GetData(root, 0)) : nullptr;
    if (unit == nullptr)
        return CString();
    CString text;
    CString format = lookup;
    int frame = 0;
    int sub = 0;
    if (unit->GetDICOMInfo(tag, selector, &text, &frame, &sub, &format) == 0)
        return fallback;
    if (tag == vuidisplaydicom::kImageComments && text.GetLength() > vuidisplaydicom::kCommentLength) {
        CString cut;
        cut.Format(L"%s...", text.Left(vuidisplaydicom::kCommentLength).GetString());
        text = cut;
    }
    return text.IsEmpty() ? fallback : text;
}

CString CVUIDisplayDICOM::RowText(const std::vector<SDcmFieldInfo>& list, int row, int demographic)
{
    CString cells[3];
    for (int c = 0; c < 3; ++c) {
        // Entries lie three to a row, so row 2 reads entries 6, 7 and 8; callers must keep row
        // below size / 3.
        const SDcmFieldInfo& entry = list[static_cast<size_t>(row * 3 + c)];
        // A prefix or suffix counts as text in RowsWithText even when the attribute is empty. With
        // demographic 0 only entries marked m_alwaysShow remain.
        if (demographic != 0 || entry.m_alwaysShow != 0)
            cells[c] = entry.m_prefix + GetDisplayInfo(entry.m_tag, entry.m_headerValue, entry.m_format, entry.m_default) +
                       entry.m_suffix;
    }
    return JoinRow(cells[0], cells[1], cells[2]);
}

void CVUIDisplayDICOM::DrawCorners(CDC* dc, CVProperties* set, int lineHeight, int demographic, int annotation)
{
    SLayout4Demographic layout;
    set->GetProperty(corbant::kPropDicomDisplayLT, &layout.m_topLeft, nullptr);
    set->GetProperty(corbant::kPropDicomDisplayRT, &layout.m_topRight, nullptr);
    set->GetProperty(corbant::kPropDicomDisplayLB, &layout.m_bottomLeft, nullptr);
    if (annotation == 0 && demographic == 0)
        return;
    const int right = m_position.right - vuidisplaydicom::kMargin;
    const int top = vuidisplaydicom::kMargin;
    const struct Corner {
        const CDcmFieldInfoArray& list;
        UINT format;
    } downwards[] = {{layout.m_topLeft, DT_SINGLELINE | DT_VCENTER}, {layout.m_topRight, DT_SINGLELINE | DT_VCENTER | DT_RIGHT}};
    for (const Corner& corner : downwards) {
        CRect place(vuidisplaydicom::kMargin, top, right, lineHeight + top);
        // The division drops a last row of fewer than three entries. A row without text still
        // moves the rectangle on, so later rows keep their places.
        for (int r = 0; r < static_cast<int>(corner.list.size()) / 3; ++r) {
            dc->DrawText(RowText(corner.list, r, demographic), &place, corner.format);
            place.OffsetRect(0, lineHeight);
        }
    }
    const int bottom = m_position.bottom - vuidisplaydicom::kMargin;
    CRect place(vuidisplaydicom::kMargin, bottom, right, bottom + lineHeight);
    for (int r = static_cast<int>(layout.m_bottomLeft.size()) / 3 - 1; r >= 0; --r) {
        // The rectangle starts below the margin line, so it moves up before each text: with bottom
        // 500 and lines of 14 it starts at 496, and the last row lands at 482 to 496.
        place.OffsetRect(0, -lineHeight);
        dc->DrawText(RowText(layout.m_bottomLeft, r, demographic), &place, DT_SINGLELINE | DT_VCENTER);
    }
}

CVProperties* CVUIDisplayDICOM::LayoutSet()
{
    CVView* root = RootView();
    IVPropertyManager* manager = vuidisplaydicom::Properties();
    if (root == nullptr || manager == nullptr)
        return nullptr;
    CString fuName;
    root->GetFUName(fuName);
    return manager->GetProperties(PropertySetName(fuName));
}

void CVUIDisplayDICOM::MakeFont(CFont& font, int width) const
{
    font.CreateFont(FontHeight(width, m_style.Size, vuidisplaydicom::Zoom()), 0, 0, 0, m_style.Bold == 1 ? FW_BOLD : FW_NORMAL,
                    m_style.Italic == 1 ? TRUE : FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_CHARACTER_PRECIS,
                    CLIP_CHARACTER_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, m_style.Face);
}

int CVUIDisplayDICOM::RowsWithText(const std::vector<SDcmFieldInfo>& list, bool fromTop, int demographic)
{
    const int rows = static_cast<int>(list.size() / 3);
    // Searches from the far end towards the corner's edge, so gaps between texts are counted. With
    // text only in row 1 of 4, the top count is 2 (rows 0 and 1) and the bottom count 3 (rows 3, 2
    // and 1).
    for (int k = rows - 1; k >= 0; --k)
        if (!RowText(list, fromTop ? k : rows - 1 - k, demographic).IsEmpty())
            return k + 1;
    return 0;
}

int CVUIDisplayDICOM::BandHeight(int width, bool top)
{
    using namespace vuidisplaydicom;
    // A hidden component or a missing set leaves both flags 0, so the return below also keeps the
    // null set from being used.
    CVProperties* set = m_shown != 0 ? LayoutSet() : nullptr;
    const int annotation = set != nullptr ? IntProperty(set, kAnnotation, 1) : 0;
    const int demographic = set != nullptr ? IntProperty(set, kDemographic, 1) : 0;
    if (annotation == 0 && demographic == 0)
        return 0;
    SLayout4Demographic layout;
    int rows = 0;
    if (top) {
        set->GetProperty(corbant::kPropDicomDisplayLT, &layout.m_topLeft, nullptr);
        set->GetProperty(corbant::kPropDicomDisplayRT, &layout.m_topRight, nullptr);
        rows = std::max(RowsWithText(layout.m_topLeft, true, demographic), RowsWithText(layout.m_topRight, true, demographic));
    } else {
        set->GetProperty(corbant::kPropDicomDisplayLB, &layout.m_bottomLeft, nullptr);
        rows = RowsWithText(layout.m_bottomLeft, false, demographic);
    }
    if (rows == 0)
        return 0;
    // Measured in the font the last drawing took, as Draw measures its lines.
    CDC memory;
    memory.CreateCompatibleDC(nullptr);
    CFont font;
    MakeFont(font, width);
    CFont* previous = memory.SelectObject(&font);
    const int lineHeight = static_cast<int>(memory.GetTextExtent(CString(L"X")).cy) + 2;
    memory.SelectObject(previous);
    // Two rows of 14 pixels give 4 + 2 * 14 = 32, the lower edge of the second row DrawCorners
    // places.
    return kMargin + rows * lineHeight;
}

int CVUIDisplayDICOM::TopBandHeight(int width) { return BandHeight(width, true); }

int CVUIDisplayDICOM::BottomBandHeight(int width) { return BandHeight(width, false); }

int CVUIDisplayDICOM::Draw(CDC* dc)
{
    using namespace vuidisplaydicom;
    CVView* root = RootView();
    IVPropertyManager* manager = Properties();
    if (m_shown == 0 || dc == nullptr || root == nullptr || manager == nullptr)
        return 0;
    CVProperties* option = manager->GetProperties(L"OPTION");
    // Reading this first puts the normal style back after a drawing that took kOtherStudyStyle.
    if (option != nullptr)
        option->GetProperty(kStyle, &m_style, nullptr);
    CVProperties* set = LayoutSet();
    if (set == nullptr)
        return 0;
    const int annotation = IntProperty(set, kAnnotation, 1);
    const int demographic = IntProperty(set, kDemographic, 1);
    if (auto* parent = dynamic_cast<CVUIComponent*>(GetParent()))
        m_position = parent->GetPosition();
    IVRelationManager* relations = Relations();
    CVParameter* parameter = relations != nullptr ? relations->GetParamSet(root, 0) : nullptr;
    auto* unit = relations != nullptr ? dynamic_cast<CVDataUnit*>(relations->GetData(root, 0)) : nullptr;
    if (parameter == nullptr || unit == nullptr)
        return 0;
    int offset = 0;
    parameter->GetParam(CVParamIDGen::GenID(L"", 0, kCellOffset, -1), &offset, nullptr);
    // The parent's component ID counts on from the offset: cell 2 at offset 10 looks at instance
    // 12. The instance only decides the style below; GetDisplayInfo does not use it, and a missing
    // one just keeps the normal style.
    const int index = (GetParent() != nullptr ? GetParent()->GetComponentID() : 0) + offset;
    CVDataInstanceInfo* instance = index >= 0 ? unit->GetInstanceInfo(static_cast<unsigned int>(index)) : nullptr;
    CVDataSeriesInfo* series = instance != nullptr ? instance->GetParentSeries() : nullptr;
    if (series != nullptr && series->GetParentStudy() != nullptr && option != nullptr) {
        auto* layout = static_cast<IVLayoutManager*>(GetViewerObjectUI2(corbant::kViewerLayoutManager));
        const CString shown = layout != nullptr ? layout->GetMainStudyUID(static_cast<IVRelationEntity*>(parameter)) : CString();
        const int open = series->GetParentStudy()->GetOpenType();
        if (series->GetStudyUID() != shown && open != 2 && open != 3 && open != 4)
            option->GetProperty(kOtherStudyStyle, &m_style, nullptr);
    }
    const int saved = dc->SaveDC();
    CFont font;
    MakeFont(font, m_position.Width());
    CFont* previous = dc->SelectObject(&font);
    const int lineHeight = static_cast<int>(dc->GetTextExtent(CString(L"X")).cy) + 2;
    dc->SetBkMode(TRANSPARENT);
    // Colour 0 stands for white, so a style cannot ask for black text.
    dc->SetTextColor(m_style.Colour == 0 ? RGB(255, 255, 255) : static_cast<COLORREF>(m_style.Colour));
    DrawCorners(dc, set, lineHeight, demographic, annotation);
    // The font must be out of the DC before it is destroyed at the end of the function; RestoreDC
    // then brings back the background mode and text colour.
    dc->SelectObject(previous);
    dc->RestoreDC(saved);
    return 2;
}
