#include "ecg/VyxREPage_Vyx.h"

#include "ecg/VyxREOBJ_DiagnosisTable.h"

#include "gdi/TolvaskOBJ_Line.h"
#include "gdi/TolvaskOBJ_Text.h"
#include "gdi/TolvaskOBJ_TiedText.h"
#include "gdi/TolvaskOBJ_Value.h"
#include "gdi/Tolvask_DataSource.h"

IMPLEMENT_DYNCREATE(VyxREPage_Vyx, VyxREPage)

namespace vyx_re_page_vyx {

constexpr float kWidth = 297;
constexpr float kHeight = 210;
constexpr float kTwelveHeight = 276;  // the 12-channel page is taller
constexpr float kGridTop = 65;
constexpr float kTwelveGrid = 206;
constexpr float kGrid = 140;
constexpr float kBottomMargin = 5;
constexpr Gdiplus::ARGB kRed = 0xFFFF0000;
constexpr Gdiplus::ARGB kBlue = 0xFF0000FF;
constexpr Gdiplus::ARGB kGreen = 0xFF008000;
constexpr Gdiplus::ARGB kGrey = 0xFFA9A9A9;
constexpr Gdiplus::ARGB kBlack = 0xFF000000;
constexpr Gdiplus::ARGB kDefaultColor = 0;  // leave the object's own colour
constexpr int kDiagnosisLines = 10;

// Rows, columns, segment type, rhythm strips, first row below the grid top and pitch of types 1 to 4.
struct VyxLayoutType {
    int rows, columns, segment, rhythm;
    float offset, pitch;
};
constexpr VyxLayoutType kVyxTypes[] = {
    {6, 2, 2, 0, 20, 20},
    {3, 4, 1, 0, 35, 40},
    {3, 4, 1, 1, 25, 30},
    {3, 4, 1, 3, 20, 20},
};

struct VyxTextItem {
    unsigned valueId;
    float x, y, width, height;
    Gdiplus::ARGB color;
    Gdiplus::StringAlignment align;
    unsigned adjust;
    const wchar_t* format;
};

TolvaskOBJ_Text* AddVyxText(VyxREPage& page, const VyxTextItem& item, unsigned reference = 0,
                            TOLVASK_ALIGNMENT anchorX = TOLVASK_ALIGN_NEAR)
{
    auto* text = new TolvaskOBJ_Text(Gdiplus::UnitMillimeter, &page);
    text->SetDesignRect(item.x, item.y, item.width, item.height, reference, anchorX, TOLVASK_ALIGN_NEAR);
    text->SetValueID(item.valueId);
    if (item.color != kDefaultColor)
        text->SetTextColor(static_cast<unsigned long>(item.color));
    text->SetTextAlignHorizontal(item.align);
    text->SetDesignAdjust(item.adjust);
    if (item.format)
        text->SetTextFormat2(item.format);
    if (!page.AddObject(text)) {
        delete text;
        return nullptr;
    }
    return text;
}

struct VyxValueItem {
    unsigned valueId;
    const wchar_t* label;
    const wchar_t* unit;
    float x, y, labelWidth, valueWidth, unitWidth, height;
    Gdiplus::StringAlignment labelAlign, valueAlign;
    Gdiplus::ARGB valueColor;
    unsigned adjust;
};

void AddVyxValue(VyxREPage& page, const VyxValueItem& item)
{
    auto* value = new TolvaskOBJ_Value(Gdiplus::UnitMillimeter, &page);
    value->SetDesignPos(item.x, item.y);
    value->SetDesignSizeEx(item.labelWidth, item.valueWidth, item.unitWidth, item.height);
    value->SetValueID(item.valueId);
    value->GetLabel().SetText2(item.label);
    value->GetUnit().SetText2(item.unit);
    value->SetTextAlignHorizontal(item.labelAlign, item.valueAlign, Gdiplus::StringAlignmentNear);
    if (item.valueColor != kDefaultColor)
        value->GetValue().SetTextColor(static_cast<unsigned long>(item.valueColor));
    value->SetDesignAdjust(item.adjust);
    if (!page.AddObject(value))
        delete value;
}

}  // namespace vyx_re_page_vyx

VyxREPage_Vyx::VyxREPage_Vyx(unsigned id, Tolvask_Document* document)
    : VyxREPage(id, Gdiplus::UnitMillimeter, vyx_re_page_vyx::kWidth, vyx_re_page_vyx::kHeight, document)
{
}

VyxREPage_Vyx::~VyxREPage_Vyx() = default;

void VyxREPage_Vyx::SetGeometry(int layoutType)
{
    using namespace vyx_re_page_vyx;
    const int extra = m_Geometry.bExtraPage;
    m_Geometry = __VYX_RE_LEAD_GEOMETRY{};
    m_Geometry.bExtraPage = extra;
    if (layoutType == 0) {
        SetDesignSize(Gdiplus::UnitMillimeter, kWidth, kTwelveHeight);
        m_Geometry.fGridTop = kGridTop;
        m_Geometry.fGridHeight = kTwelveGrid;
        m_Geometry.fFirstRowY = kGridTop + 15;
        m_Geometry.fRowPitch = 16;
        m_Geometry.nRows = 12;
        m_Geometry.nColumns = 1;
        return;
    }
    SetDesignSize(Gdiplus::UnitMillimeter, kWidth, kHeight);
    m_Geometry.fGridHeight = kGrid;
    m_Geometry.fGridTop = kHeight - kGrid - kBottomMargin;
    if (layoutType < 1 || layoutType > 4)
        return;
    const VyxLayoutType& type = kVyxTypes[layoutType - 1];
    m_Geometry.nRows = type.rows;
    m_Geometry.nColumns = type.columns;
    m_Geometry.nSegmentType = type.segment;
    m_Geometry.nRhythmCount = type.rhythm;
    m_Geometry.fFirstRowY = m_Geometry.fGridTop + type.offset;
    m_Geometry.fRowPitch = type.pitch;
}

void VyxREPage_Vyx::InitPage(int layoutType, int extraPage)
{
    m_Geometry.bExtraPage = extraPage ? 1 : 0;
    SetGeometry(layoutType);
    InitPageLayout_Top();
    InitPageLayout_Middle();
    InitPageLayout_Bottom();
    InitPageLayout_GridAndWave();
}

void VyxREPage_Vyx::InitPageLayout_Top()
{
    using namespace vyx_re_page_vyx;
    constexpr auto alignNear = Gdiplus::StringAlignmentNear;
    constexpr auto alignFar = Gdiplus::StringAlignmentFar;
    const float w = GetDesignSize().Width;
    const VyxTextItem header[] = {
        {101, 10, 5, 30, 5, kDefaultColor, alignNear, 0, nullptr},  {317, 10, 15, w, 5, kGrey, alignNear, 0, nullptr},
        {302, 55, 5, 30, 5, kDefaultColor, alignNear, 0, nullptr},  {106, 55, 10, 5, 5, kDefaultColor, alignFar, 0, nullptr},
        {107, 60, 10, 20, 5, kDefaultColor, alignNear, 0, nullptr}, {303, 80, 5, 30, 5, kDefaultColor, alignNear, 0, nullptr},
        {104, 80, 10, 20, 5, kDefaultColor, alignNear, 0, nullptr}, {102, 105, 5, 30, 5, kDefaultColor, alignNear, 0, nullptr},
    };
    for (const VyxTextItem& item : header)
        AddVyxText(*this, item);
    if (m_Geometry.bExtraPage) {
        AddVyxText(*this, {TOLVASK_VALUE_PAGE_NUMBER, w - 20, 5, 15, 5, kDefaultColor, alignFar, 0, L"Page %s"});
        return;
    }
    const VyxValueItem institution[] = {
        {6, L"Institution:", L"", 230, 2, 20, 30, 0, 4, alignFar, alignNear, kRed, TOLVASK_ADJUST_RIGHT},
        {306, L"Dept:", L"", 230, 6, 20, 30, 0, 4, alignFar, alignNear, kDefaultColor, TOLVASK_ADJUST_RIGHT},
        {308, L"Room:", L"", 230, 10, 20, 30, 0, 4, alignFar, alignNear, kDefaultColor, TOLVASK_ADJUST_RIGHT},
        {309, L"Operator:", L"", 230, 14, 20, 30, 0, 4, alignFar, alignNear, kDefaultColor, TOLVASK_ADJUST_RIGHT},
    };
    for (const VyxValueItem& item : institution)
        AddVyxValue(*this, item);
}

void VyxREPage_Vyx::AddMeasurements()
{
    using namespace vyx_re_page_vyx;
    constexpr auto alignNear = Gdiplus::StringAlignmentNear;
    constexpr auto alignFar = Gdiplus::StringAlignmentFar;
    const auto measured = [](unsigned id, const wchar_t* label, float y) {
        return VyxValueItem{id, label, L"", 10, y, 15, 20, 0, 4, alignNear, alignFar, kDefaultColor, 0};
    };
    const VyxValueItem intervals[] = {measured(10001, L"Rate", 20), measured(10002, L"RR", 24),
                                      measured(10004, L"PR interval", 28), measured(10006, L"QRSD", 32),
                                      measured(10008, L"QT", 36), measured(10010, L"QTc", 40)};
    for (const VyxValueItem& item : intervals)
        AddVyxValue(*this, item);
    auto* axis = new TolvaskOBJ_TiedText(Gdiplus::UnitMillimeter, 15, 44, 25, 4, this);
    axis->SetText2(L"AXIS");
    axis->SetFontStyle(Gdiplus::FontStyleBoldItalic);
    axis->SetTextColor(static_cast<unsigned long>(kBlue));
    axis->SetPenColor(static_cast<unsigned long>(kBlue));
    axis->SetPenWidth(Gdiplus::UnitMillimeter, 0.5f);
    axis->SetPenStyle(Gdiplus::DashStyleDot);
    axis->SetTextAlignHorizontal(Gdiplus::StringAlignmentCenter);
    if (!AddObject(axis))
        delete axis;
    const VyxValueItem axes[] = {measured(10011, L"P", 48), measured(10012, L"QRS", 52), measured(10013, L"T", 56)};
    for (const VyxValueItem& item : axes)
        AddVyxValue(*this, item);
}

void VyxREPage_Vyx::AddDiagnosisTable()
{
    using namespace vyx_re_page_vyx;
    SetDiagnosisDispCount(kDiagnosisLines);
    auto* table = new VyxREOBJ_DiagnosisTable(Gdiplus::UnitMillimeter, this);
    table->SetDesignPos(50, 20);
    table->SetValueID(10020);
    table->GetTableStyle().SetLineNullAll(1);
    table->Create(kDiagnosisLines, 2, 100, 4);
    for (int i = 0; i < kDiagnosisLines; ++i) {
        table->SetCellObject(i, 0, RUNTIME_CLASS(TolvaskOBJ_TiedText));
        table->SetCellValue(i, 0, 10020, i);
        table->SetCellValue(i, 1, 10018, i);
        table->SetTextColor(i, 0, Gdiplus::Color(kRed));
        table->SetFontStyle(i, 0, Gdiplus::FontStyleBold);
        if (auto* tied = dynamic_cast<TolvaskOBJ_TiedText*>(table->GetObjectW(i, 0))) {
            tied->SetPenColor(static_cast<unsigned long>(kBlack));
            tied->SetPenWidth(Gdiplus::UnitMillimeter, 0.5f);
            tied->SetPenStyle(Gdiplus::DashStyleDot);
        }
        table->SetTextColor(i, 1, Gdiplus::Color(kBlue));
        table->SetFontStyle(i, 1, Gdiplus::FontStyleBold);
    }
    if (!AddObject(table))
        delete table;
}

void VyxREPage_Vyx::AddStudyLines()
{
    using namespace vyx_re_page_vyx;
    constexpr auto alignFar = Gdiplus::StringAlignmentFar;
    const float w = GetDesignSize().Width;
    const float g = m_Geometry.fGridTop;
    if (auto* severity = AddVyxText(*this, {10021, 0, g - 5, w, 5, kRed, Gdiplus::StringAlignmentCenter,
                                            TOLVASK_ADJUST_SCALE_WIDTH, nullptr}))
        severity->SetFontStyle(Gdiplus::FontStyleBold);
    const auto large = [](TolvaskOBJ_Text* text) {
        if (text)
            text->SetFontSize(14, Gdiplus::UnitPoint);
        return text;
    };
    large(AddVyxText(*this, {301, w - 110, g - 18, 100, 6, kGreen, alignFar, TOLVASK_ADJUST_RIGHT, L"[ UID : %s ]"}));
    TolvaskOBJ_Text* date =
        large(AddVyxText(*this, {302, w - 20, g - 12, 10, 6, kGreen, alignFar, TOLVASK_ADJUST_RIGHT, L"/ Date : %s ]"}));
    if (date)
        large(AddVyxText(*this, {101, -13, 0, 10, 6, kGreen, alignFar, 0, L"[ PID : %s"}, date->GetObjectID()));
    large(AddVyxText(*this, {316, w - 110, g - 6, 100, 6, kGreen, alignFar, TOLVASK_ADJUST_RIGHT, nullptr}));
}

void VyxREPage_Vyx::InitPageLayout_Middle()
{
    const float w = GetDesignSize().Width;
    auto* line = new TolvaskOBJ_Line(Gdiplus::UnitMillimeter, 5, 19, w - 5, 19, this);
    line->SetDesignAdjust(TOLVASK_ADJUST_STRETCH);
    if (!AddObject(line))
        delete line;
    AddMeasurements();
    AddDiagnosisTable();
    AddStudyLines();
}

void VyxREPage_Vyx::AddFooter(VyxREPage& page, float width, float bottom)
{
    using namespace vyx_re_page_vyx;
    constexpr auto alignNear = Gdiplus::StringAlignmentNear;
    constexpr auto alignFar = Gdiplus::StringAlignmentFar;
    const float b = bottom;
    AddVyxText(page, {1, 5, b, 20, 5, kDefaultColor, alignNear, 0, nullptr});
    const VyxValueItem settings[] = {
        {20001, L"Speed:", L"mm/sec", 50, b, 12, 7, 12, 5, alignNear, alignFar, kRed, 0},
        {20002, L"Limb:", L"mm/mV", 110, b, 10, 7, 12, 5, alignNear, alignFar, kRed, 0},
        {20003, L"Chest:", L"mm/mV", 145, b, 10, 7, 12, 5, alignNear, alignFar, kRed, 0},
    };
    for (const VyxValueItem& item : settings)
        AddVyxValue(page, item);
    // The three filter texts widen to their texts and follow each other as one line.
    TolvaskOBJ_Text* mains = AddVyxText(page, {10103, 210, b, 2, 5, kDefaultColor, alignNear, TOLVASK_ADJUST_RIGHT, L"F %s~"});
    TolvaskOBJ_Text* high =
        mains ? AddVyxText(page, {10101, 1.5f, 0, 2, 5, kDefaultColor, alignNear, 0, nullptr}, mains->GetObjectID(),
                           TOLVASK_ALIGN_FAR)
              : nullptr;
    if (high)
        AddVyxText(page, {10102, 0, 0, 2, 5, kDefaultColor, alignNear, 0, L"- %s Hz W"}, high->GetObjectID(),
                   TOLVASK_ALIGN_FAR);
    AddVyxText(page, {5, width - 15, b, 10, 5, kDefaultColor, alignFar, TOLVASK_ADJUST_RIGHT, nullptr});
}

void VyxREPage_Vyx::InitPageLayout_Bottom()
{
    AddFooter(*this, GetDesignSize().Width, m_Geometry.fGridTop + m_Geometry.fGridHeight);
}

void VyxREPage_Vyx::InitPageLayout_GridAndWave()
{
    __VYX_RE_LEAD_STYLE style;
    style.fGridX = -1.5f;
    style.fGridWidth = 300;
    style.fWaveX = 24;
    style.fRhythmX = 24;
    style.fLabelX = 5;
    style.fLabelY = -15;
    VyxRELeadArrangement::Build(*this, m_Geometry, style);
}
