#include "ecg/VyxRELeadArrangement.h"

#include "ecg/VyxREOBJ_Grid.h"
#include "ecg/VyxREOBJ_Wave.h"
#include "ecg/VyxREPage.h"

namespace vyx_re_lead_arrangement {
constexpr Gdiplus::ARGB kLabelColor = 0xFF008000;
constexpr float kLabelSize = 4;  // mm
constexpr float kWavePenPixels = 1;
constexpr float kMarkPenPixels = 2;
}  // namespace vyx_re_lead_arrangement

void VyxRELeadArrangement::ApplyRows(__VYX_RE_LEAD_GEOMETRY& geometry, const __VYX_RE_LEAD_ROWS& rows)
{
    geometry.nRows = rows.nRows;
    geometry.nColumns = rows.nColumns;
    geometry.nSegmentType = rows.nSegmentType;
    geometry.nRhythmCount = rows.nRhythmCount;
    geometry.fFirstRowY = rows.fFirstRowY;
    geometry.fRowPitch = rows.fRowPitch;
    geometry.nLeadOffset = rows.nLeadOffset;
}

void VyxRELeadArrangement::Build(VyxREPage& page, const __VYX_RE_LEAD_GEOMETRY& geometry,
                                 const __VYX_RE_LEAD_STYLE& style)
{
    auto grid = std::make_unique<VyxREOBJ_Grid>(Gdiplus::UnitMillimeter, style.fGridX, geometry.fGridTop,
                                                style.fGridWidth, geometry.fGridHeight, &page);
    grid->SetDesignAdjust(TOLVASK_ADJUST_SCALE_WIDTH);
    if (style.bRulers) {
        grid->SetGridRuler(1, style.fRulerInner, style.fRulerOuter);
        grid->SetGridRuler(3, style.fRulerInner, style.fRulerOuter);
    }
    page.AddOwnedObject(std::move(grid));
    if (geometry.bExtraPage)
        return;
    for (int i = 0; i < geometry.nRows; ++i) {
        unsigned previous = 0;
        for (int j = 0; j < geometry.nColumns; ++j)
            previous = AddSegment(page, geometry, style, i, j, previous);
    }
    for (int r = 0; r < geometry.nRhythmCount; ++r)
        AddRhythm(page, geometry, style, r);
}

void VyxRELeadArrangement::StyleWave(VyxREOBJ_Wave& wave, const __VYX_RE_LEAD_STYLE& style)
{
    using namespace vyx_re_lead_arrangement;
    wave.InvertWave(0);
    wave.EnableDataSkip(1);
    TolvaskOBJ_Text& label = wave.GetText();
    label.SetTextColor(static_cast<unsigned long>(kLabelColor));
    label.SetFontSize(kLabelSize, Gdiplus::UnitMillimeter);
    label.SetFontStyle(Gdiplus::FontStyleBold);
    wave.SetTextPos(style.fLabelX, style.fLabelY, TOLVASK_ALIGN_NEAR);
    wave.GetPen_Wave().SetPenWidth(Gdiplus::UnitPixel, kWavePenPixels);
    wave.GetPen_Split().SetPenWidth(Gdiplus::UnitPixel, kMarkPenPixels);
    wave.GetPen_Gain().SetPenWidth(Gdiplus::UnitPixel, kMarkPenPixels);
    if (style.bGainPos)
        wave.SetGainPos(style.fGainX, style.fGainY, style.nGainAlign, style.fGainWidth);
}

unsigned VyxRELeadArrangement::AddSegment(VyxREPage& page, const __VYX_RE_LEAD_GEOMETRY& geometry,
                                          const __VYX_RE_LEAD_STYLE& style, int row, int column, unsigned previous)
{
    auto wave = std::make_unique<VyxREOBJ_Wave>(Gdiplus::UnitMillimeter, &page);
    wave->SetValueID(VYX_RE_VALUE_LEAD_WAVE);
    const auto lead = static_cast<VYX_ECG_LEAD>(row + column * geometry.nRows + geometry.nLeadOffset);
    wave->SetLeadSegment(lead, geometry.nSegmentType, column, column, 0);
    const bool first = column == 0;
    const bool last = column == geometry.nColumns - 1;
    const bool whole = geometry.nSegmentType == 0;
    wave->SetLeftSeparator(VYX_ECG_SEPARATOR_NONE);
    wave->SetRightSeparator(last || whole ? VYX_ECG_SEPARATOR_NONE : VYX_ECG_SEPARATOR_GAP);
    if (whole) {
        wave->SetLeftGainStyle(VYX_ECG_GAIN_STYLE_PULSE);
        wave->SetRightGainStyle(VYX_ECG_GAIN_STYLE_PULSE);
    } else {
        wave->SetLeftGainStyle(first ? VYX_ECG_GAIN_STYLE_SPLIT : VYX_ECG_GAIN_STYLE_NONE);
        wave->SetRightGainStyle(last ? VYX_ECG_GAIN_STYLE_SPLIT : VYX_ECG_GAIN_STYLE_NONE);
    }
    StyleWave(*wave, style);
    if (first || !previous) {
        wave->SetDesignPos(style.fWaveX, geometry.fFirstRowY + static_cast<float>(row) * geometry.fRowPitch);
        wave->SetDesignAdjust(style.nFirstAdjust);
    } else {
        // Against the right edge of its left neighbour, centred on it: the row has no gaps.
        wave->SetDesignPos(0, 0, previous, TOLVASK_ALIGN_FAR, TOLVASK_ALIGN_CENTER);
        wave->SetDesignAdjust(0);
    }
    const unsigned id = page.AddObject(wave.get());
    if (id != 0)
        wave.release(); // the page owns it now
    return id;
}

void VyxRELeadArrangement::AddRhythm(VyxREPage& page, const __VYX_RE_LEAD_GEOMETRY& geometry,
                                     const __VYX_RE_LEAD_STYLE& style, int strip)
{
    auto wave = std::make_unique<VyxREOBJ_Wave>(Gdiplus::UnitMillimeter, &page);
    wave->SetValueID(VYX_RE_VALUE_RHYTHM_WAVE);
    // The lead is the display info's rhythm lead, taken when the data is set.
    wave->SetLeadSegment(VYX_ECG_LEAD_NONE, 3 + strip, 0, 0, 0);
    wave->SetLeftSeparator(VYX_ECG_SEPARATOR_NONE);
    wave->SetRightSeparator(VYX_ECG_SEPARATOR_NONE);
    wave->SetLeftGainStyle(VYX_ECG_GAIN_STYLE_PULSE);
    wave->SetRightGainStyle(VYX_ECG_GAIN_STYLE_PULSE);
    StyleWave(*wave, style);
    wave->SetDesignPos(style.fRhythmX,
                       geometry.fFirstRowY + static_cast<float>(geometry.nRows + strip) * geometry.fRowPitch);
    wave->SetDesignAdjust(style.nFirstAdjust);
    page.AddOwnedObject(std::move(wave));
}
