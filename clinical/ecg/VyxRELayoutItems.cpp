#include "ecg/VyxRELayoutItems.h"

#include "ecg/VyxREOBJ_DiagnosisTable.h"
#include "ecg/VyxREPage.h"
#include "ecg/VyxREValueIds.h"

#include "gdi/TolvaskOBJ_Text.h"
#include "gdi/TolvaskOBJ_TiedText.h"
#include "gdi/TolvaskOBJ_Table.h"
#include "gdi/TolvaskOBJ_Value.h"

TolvaskOBJ_Text* VyxRELayoutItems::AddText(VyxREPage& page, const __VYX_RE_LAYOUT_TEXT& item, unsigned reference,
                                           TOLVASK_ALIGNMENT anchorX, TOLVASK_ALIGNMENT anchorY)
{
    auto text = std::make_unique<TolvaskOBJ_Text>(Gdiplus::UnitMillimeter, &page);
    text->SetDesignRect(item.x, item.y, item.width, item.height, reference, anchorX, anchorY);
    text->SetValueID(item.valueId);
    if (item.color != kDefaultColor)
        text->SetTextColor(static_cast<unsigned long>(item.color));
    text->SetTextAlignHorizontal(item.align);
    text->SetDesignAdjust(item.adjust);
    if (item.format)
        text->SetTextFormat2(item.format);
    return page.AddOwnedObject(std::move(text));
}

TolvaskOBJ_Text* VyxRELayoutItems::AddCaption(VyxREPage& page, const wchar_t* caption,
                                              const __VYX_RE_LAYOUT_TEXT& item)
{
    TolvaskOBJ_Text* text = AddText(page, item);
    if (text)
        text->SetText2(caption);
    return text;
}

TolvaskOBJ_Value* VyxRELayoutItems::AddValue(VyxREPage& page, const __VYX_RE_LAYOUT_VALUE& item)
{
    auto value = std::make_unique<TolvaskOBJ_Value>(Gdiplus::UnitMillimeter, &page);
    value->SetDesignPos(item.x, item.y);
    value->SetDesignSizeEx(item.labelWidth, item.valueWidth, item.unitWidth, item.height);
    value->SetValueID(item.valueId);
    value->GetLabel().SetText2(item.label);
    value->GetUnit().SetText2(item.unit);
    value->SetTextAlignHorizontal(item.labelAlign, item.valueAlign, Gdiplus::StringAlignmentNear);
    if (item.valueColor != kDefaultColor)
        value->GetValue().SetTextColor(static_cast<unsigned long>(item.valueColor));
    value->SetDesignAdjust(item.adjust);
    return page.AddOwnedObject(std::move(value));
}

void VyxRELayoutItems::AddTextChain(VyxREPage& page, const __VYX_RE_LAYOUT_TEXT* items, int count,
                                    TOLVASK_ALIGNMENT anchorX, TOLVASK_ALIGNMENT anchorY)
{
    unsigned previous = 0;
    for (int i = 0; i < count; ++i) {
        TolvaskOBJ_Text* text = i == 0 ? AddText(page, items[i]) : AddText(page, items[i], previous, anchorX, anchorY);
        if (!text)
            return;
        previous = text->GetObjectID();
    }
}

TolvaskOBJ_TiedText* VyxRELayoutItems::AddAxisCaption(VyxREPage& page, float x, float y, Gdiplus::ARGB color)
{
    auto axis = std::make_unique<TolvaskOBJ_TiedText>(Gdiplus::UnitMillimeter, x, y, 25, 4, &page);
    axis->SetText2(L"AXIS");
    axis->SetFontStyle(Gdiplus::FontStyleBoldItalic);
    axis->SetTextColor(static_cast<unsigned long>(color));
    axis->SetPenColor(static_cast<unsigned long>(color));
    axis->SetPenWidth(Gdiplus::UnitMillimeter, 0.5f);
    axis->SetPenStyle(Gdiplus::DashStyleDot);
    axis->SetTextAlignHorizontal(Gdiplus::StringAlignmentCenter);
    return page.AddOwnedObject(std::move(axis));
}

void VyxRELayoutItems::AddDiagnosisTable(VyxREPage& page, float x, float y, int bound, Gdiplus::ARGB statementColor,
                                         Gdiplus::ARGB leaderColor, Gdiplus::ARGB commentColor)
{
    constexpr int kRows = 10;
    auto table = std::make_unique<VyxREOBJ_DiagnosisTable>(Gdiplus::UnitMillimeter, &page);
    table->SetDesignPos(x, y);
    table->SetValueID(VYX_RE_VALUE_BOTH_LISTS);
    table->GetTableStyle().SetLineNullAll(1);
    table->Create(kRows, 2, 100, 4);
    for (int i = 0; i < bound && i < kRows; ++i) {
        table->SetCellObject(i, 0, RUNTIME_CLASS(TolvaskOBJ_TiedText));
        table->SetCellValue(i, 0, VYX_RE_VALUE_BOTH_LISTS, i);
        table->SetCellValue(i, 1, VYX_RE_VALUE_DIAGNOSIS_COMMENT, i);
        table->SetTextColor(i, 0, Gdiplus::Color(statementColor));
        table->SetFontStyle(i, 0, Gdiplus::FontStyleBold);
        if (auto* tied = dynamic_cast<TolvaskOBJ_TiedText*>(table->GetObjectW(i, 0))) {
            tied->SetPenColor(static_cast<unsigned long>(leaderColor));
            tied->SetPenWidth(Gdiplus::UnitMillimeter, 0.5f);
            tied->SetPenStyle(Gdiplus::DashStyleDot);
        }
        table->SetTextColor(i, 1, Gdiplus::Color(commentColor));
        table->SetFontStyle(i, 1, Gdiplus::FontStyleBold);
    }
    page.AddOwnedObject(std::move(table));
}

void VyxRELayoutItems::AddListTable(VyxREPage& page, unsigned valueId, float x, float y, int rows, float rowHeight,
                                    int bound, Gdiplus::ARGB color)
{
    auto table = std::make_unique<TolvaskOBJ_Table>(Gdiplus::UnitMillimeter, &page);
    table->SetDesignPos(x, y);
    table->SetValueID(valueId);
    table->GetTableStyle().SetLineNullAll(1);
    table->Create(static_cast<unsigned>(rows), 1, 100, rowHeight);
    for (int i = 0; i < bound && i < rows; ++i) {
        table->SetCellValue(i, 0, valueId, i);
        if (color != kDefaultColor)
            table->SetTextColor(i, 0, Gdiplus::Color(color));
        table->SetFontStyle(i, 0, Gdiplus::FontStyleBold);
    }
    page.AddOwnedObject(std::move(table));
}

void VyxRELayoutItems::AddFilterLine(VyxREPage& page, float x, float y, const wchar_t* highPassFormat)
{
    constexpr auto alignNear = Gdiplus::StringAlignmentNear;
    const __VYX_RE_LAYOUT_TEXT filters[] = {
        {VYX_RE_VALUE_HIGH_PASS, x, y, 2, 5, kDefaultColor, alignNear, 0, highPassFormat},
        {VYX_RE_VALUE_LOW_PASS, 1.5f, 0, 2, 5, kDefaultColor, alignNear, 0, L"%s Hz,"},
        {VYX_RE_VALUE_AC_FILTER, 0, 0, 2, 5, kDefaultColor, alignNear, 0, L"AC %s Hz"},
    };
    AddTextChain(page, filters, 3, TOLVASK_ALIGN_FAR, TOLVASK_ALIGN_NEAR);
}

void VyxRELayoutItems::AddSpeedGainLine(VyxREPage& page, float y)
{
    constexpr auto alignFar = Gdiplus::StringAlignmentFar;
    constexpr Gdiplus::ARGB kRed = 0xFFFF0000;
    const __VYX_RE_LAYOUT_VALUE settings[] = {
        {VYX_RE_VALUE_SPEED, L"", L"mm/sec", 50, y, 0, 10, 15, 5, alignFar, alignFar, kRed, 0},
        {VYX_RE_VALUE_LIMB_GAIN, L"", L"mm/mV", 75, y, 0, 10, 15, 5, alignFar, alignFar, kRed, 0},
        {VYX_RE_VALUE_CHEST_GAIN, L"", L"mm/mV", 100, y, 0, 10, 15, 5, alignFar, alignFar, kRed, 0},
    };
    for (const __VYX_RE_LAYOUT_VALUE& item : settings)
        AddValue(page, item);
}

void VyxRELayoutItems::AddCaptionLine(VyxREPage& page, const wchar_t* caption, float width, float y)
{
    constexpr auto alignFar = Gdiplus::StringAlignmentFar;
    AddCaption(page, caption, {0, 0, y, width, 5, kDefaultColor, Gdiplus::StringAlignmentCenter, 0, nullptr});
    AddText(page, {1, width - 60, y, 10, 5, kDefaultColor, alignFar, TOLVASK_ADJUST_RIGHT, nullptr});
    AddText(page, {5, width - 15, y, 10, 5, kDefaultColor, alignFar, TOLVASK_ADJUST_RIGHT, nullptr});
}
