/*
 * Draws a stretch of one ECG lead with its label, separators and gain bars. SetWave binds a wave
 * directly and SetDataValue finds one in the data source; TakeDataSnapshot swaps the binding for a
 * copy the object holds. Layout runs CalculateWindow to choose the samples and leaves the
 * amplitude resolution and left inset in members that OnDraw reads, so it has to come before
 * drawing. OnDraw gathers the scales in a Frame, builds the points and draws the parts. Speed and
 * gains come from a VyxREPage where there is one, otherwise from the object's own settings.
 */
#include "ecg/VyxREOBJ_Wave.h"

#include "ecg/DraskenUtil.h"
#include "ecg/VyxREDataSource.h"
#include "ecg/VyxREPage.h"
#include "ecg/VyxREWave.h"

#include "gdi/TolvaskXmlIO.h"
#include "gdi/Tolvask_Util.h"

#include "utility/VyxXml.h"

#include <algorithm>

IMPLEMENT_DYNCREATE(VyxREOBJ_Wave, Tolvask_Object)

// What one drawing measures, in the surface's page unit.
struct VyxREOBJ_Wave::Frame {
    // Comes from GetDisplayInfo. The page is null when the object lies on no VyxREPage, and the
    // helpers then use the object's own styles.
    const __VYX_RE_DISPLAY_INFO* info;
    VyxREPage* page;
    float u;    // one millimetre
    float x0;   // the trace's left edge
    float yc;   // the baseline
    double rx;  // per sample
    double ry;  // per sample unit
    double b;   // the baseline offset in sample units
    float width;
};

VyxREOBJ_Wave::VyxREOBJ_Wave(Gdiplus::Unit unit, Tolvask_Page* page)
    : Tolvask_Object(unit, page), m_Label(unit, page)
{
    Init();
}

VyxREOBJ_Wave::VyxREOBJ_Wave(Gdiplus::Unit unit, float x, float y, float width, float height, Tolvask_Page* page)
    : Tolvask_Object(unit, x, y, width, height, page), m_Label(unit, page)
{
    Init();
}

VyxREOBJ_Wave::~VyxREOBJ_Wave() = default;

void VyxREOBJ_Wave::Init()
{
    m_Label.SetTextAlign(Gdiplus::StringAlignmentNear, Gdiplus::StringAlignmentNear);
    m_Label.SetFontStyle(Gdiplus::FontStyleBold);
    m_Label.SetFontSize(4, Gdiplus::UnitMillimeter);
    m_Label.ClipText(0);
    m_WavePen.SetPenWidth(Gdiplus::UnitPixel, 1);
    m_SplitPen.SetPenColor(0xFF4040FFul);
    m_SplitPen.SetPenWidth(Gdiplus::UnitPixel, 1);
    m_GainPen.SetPenColor(0xFF4040FFul);
    m_GainPen.SetPenWidth(Gdiplus::UnitPixel, 1);
    EnableAntiAlias(1);
    SetTextPos(3, 3, TOLVASK_ALIGN_NEAR);
    SetGainPos(-2, 0, TOLVASK_ALIGN_FAR, 5);
}

VyxREOBJ_Wave& VyxREOBJ_Wave::operator=(const VyxREOBJ_Wave& other)
{
    if (this == &other)
        return *this;
    Tolvask_Object::operator=(other);
    CopyRowTemplate(other);
    m_DisplayInfo = other.m_DisplayInfo;
    m_nRightGain = other.m_nRightGain;
    m_nLeftSeparator = other.m_nLeftSeparator;
    m_nRightSeparator = other.m_nRightSeparator;
    m_nSegmentPosition = other.m_nSegmentPosition;
    m_dAmplitudeResolution = other.m_dAmplitudeResolution;
    m_fWaveWidth = other.m_fWaveWidth;
    m_fLeftInset = other.m_fLeftInset;
    // m_pWave may point into the other object's snapshot; sharing its ownership keeps the pointer
    // valid after the other object is gone. The trace points are not copied, as OnDraw builds them
    // anew.
    m_pOwnWave = other.m_pOwnWave;
    m_bTenSecond = other.m_bTenSecond;
    m_bOverlay = other.m_bOverlay;
    m_nOverlayColor = other.m_nOverlayColor;
    return *this;
}

void VyxREOBJ_Wave::CopyRowTemplate(const VyxREOBJ_Wave& t)
{
    m_Label.Copy(const_cast<TolvaskOBJ_Text*>(&t.m_Label));
    m_WavePen = t.m_WavePen;
    m_SplitPen = t.m_SplitPen;
    m_GainPen = t.m_GainPen;
    m_nLead = t.m_nLead;
    m_nSegmentType = t.m_nSegmentType;
    m_nStart = t.m_nStart;
    m_nEnd = t.m_nEnd;
    m_bInvert = t.m_bInvert;
    m_bDataSkip = t.m_bDataSkip;
    m_nLeftGain = t.m_nLeftGain;
    m_nRightGain = t.m_nRightGain;
    m_bShowLabel = t.m_bShowLabel;
    m_nLabelAlign = t.m_nLabelAlign;
    m_fLabelOffsetX = t.m_fLabelOffsetX;
    m_fLabelOffsetY = t.m_fLabelOffsetY;
    m_nGainAlign = t.m_nGainAlign;
    m_fGainOffsetX = t.m_fGainOffsetX;
    m_fGainOffsetY = t.m_fGainOffsetY;
    m_fGainWidth = t.m_fGainWidth;
    m_fGainInset = t.m_fGainInset;
    // The pointer is taken without the snapshot that may own it: operator= adds the shared owner,
    // and Copy puts the former binding back.
    m_pWave = t.m_pWave;
}

CString VyxREOBJ_Wave::GetClassNameW() const { return L"VyxREOBJ_Wave"; }

void VyxREOBJ_Wave::SetWave(VyxREWave* wave, int segmentType, int segmentPosition, int start, int end)
{
    // The wave is borrowed, so it has to outlive the binding unless TakeDataSnapshot replaces it.
    m_pWave = wave;
    m_pOwnWave.reset();
    m_nSegmentType = segmentType;
    if (wave) {
        m_nLead = wave->nLead;
        m_nSegmentPosition = segmentPosition;
        m_nStart = start;
        // Type 6 is a range given by the caller. A negative end means up to the last sample: with
        // 5000 samples it becomes 5000, which CalculateWindow trims to index 4999.
        m_nEnd = segmentType == 6 && end < 0 ? wave->GetSampleCount() : end;
    } else {
        m_nLead = VYX_ECG_LEAD_NONE;
        m_nSegmentPosition = m_nStart = m_nEnd = 0;
    }
    SetModify(1);
}

void VyxREOBJ_Wave::SetLeadSegment(VYX_ECG_LEAD lead, int segmentType, int segmentPosition, int start, int end)
{
    // The bound wave stays as it is; for a lead wave, SetDataValue later looks it up by this lead.
    m_nLead = lead;
    m_nSegmentType = segmentType;
    m_nSegmentPosition = segmentPosition;
    m_nStart = start;
    m_nEnd = end;
    SetModify(1);
}

int VyxREOBJ_Wave::IsAvaiable() const
{
    // The sampling rate is tested too, because the layout divides by it.
    return m_pWave && m_pWave->pWave && m_pWave->GetSampleCount() > 0 && m_pWave->nSamplingRate > 0 ? 1 : 0;
}

__VYX_RE_DISPLAY_INFO* VyxREOBJ_Wave::GetDisplayInfo()
{
    if (auto* page = DYNAMIC_DOWNCAST(VyxREPage, GetPage()))
        return page->GetDisplayInfo();
    return &m_DisplayInfo;
}

VYX_ECG_GAIN VyxREOBJ_Wave::GetGain(const __VYX_RE_DISPLAY_INFO* info) const
{
    if (!info)
        return VYX_ECG_GAIN_10;
    // The range test needs V1 to V6 to be consecutive in VYX_ECG_LEAD. Leads outside it, and an
    // object without a wave, take the limb gain.
    const bool chest = m_pWave && m_pWave->nLead >= VYX_ECG_LEAD_V1 && m_pWave->nLead <= VYX_ECG_LEAD_V6;
    return chest ? info->nChestGain : info->nLimbGain;
}

void VyxREOBJ_Wave::SetTextPos(float offsetX, float offsetY, TOLVASK_ALIGNMENT alignment)
{
    m_fLabelOffsetX = offsetX;
    m_fLabelOffsetY = offsetY;
    m_nLabelAlign = alignment;
    SetModify(1);
}

void VyxREOBJ_Wave::SetGainPos(float offsetX, float offsetY, TOLVASK_ALIGNMENT alignment, float width)
{
    m_fGainOffsetX = offsetX;
    m_fGainOffsetY = offsetY;
    m_nGainAlign = alignment;
    m_fGainWidth = width;
    // Works out how many millimetres the bar reaches beyond the trace. Both bar shapes are two
    // widths wide, so FAR with offset -2 and width 5 starts at -12 and the inset is 12, while NEAR
    // with offset 3 gives 0. The layout makes room by this inset.
    const float a = alignment == TOLVASK_ALIGN_NEAR     ? offsetX
                    : alignment == TOLVASK_ALIGN_CENTER ? offsetX - width
                    : alignment == TOLVASK_ALIGN_FAR    ? offsetX - 2 * width
                                                        : 0.0f;
    m_fGainInset = a < 0 ? -a : 0;
    SetModify(1);
}

void VyxREOBJ_Wave::FindMinMax(const short* samples, int first, int count, short& a, short& b)
{
    // The count has to be 1 or more. The two extremes come back in the order in which they occur,
    // so the stroke rises or falls as the signal did: 3, 9, 1, 4 gives a = 9 and b = 1. Among
    // equal values the first counts.
    int low = first, high = first;
    for (int i = first + 1; i < first + count; ++i) {
        if (samples[i] < samples[low])
            low = i;
        if (samples[i] > samples[high])
            high = i;
    }
    a = samples[std::min(low, high)];
    b = samples[std::max(low, high)];
}

// Lead, segment and pens stay, so a later SetDataValue can bind again.
void VyxREOBJ_Wave::ResetData() { m_pWave = nullptr; }

void VyxREOBJ_Wave::SetDataValue(Tolvask_DataSource* source)
{
    if (auto* re = DYNAMIC_DOWNCAST(VyxREDataSource, source)) {
        m_pOwnWave.reset();
        if (GetValueID() == VYX_RE_VALUE_LEAD_WAVE) {
            m_pWave = re->GetWave(m_nLead);
        } else if (GetValueID() == VYX_RE_VALUE_RHYTHM_WAVE && m_nSegmentType >= 3 && m_nSegmentType <= 5) {
            if (const __VYX_RE_DISPLAY_INFO* info = GetDisplayInfo()) {
                // Types 3, 4 and 5 are the rhythm rows: type 4 takes index 1, nRhythmLead2.
                // Storing the lead as well makes the object follow the current display settings,
                // not the lead it was set up with.
                const VYX_ECG_LEAD leads[3] = {info->nRhythmLead1, info->nRhythmLead2, info->nRhythmLead3};
                m_nLead = leads[m_nSegmentType - 3];
                m_pWave = re->GetWave(m_nLead);
            }
        }
    }
    m_Label.SetModify(1);
}

void VyxREOBJ_Wave::TakeDataSnapshot()
{
    // A second call finds the object already on its own copy and does nothing.
    if (!m_pWave || m_pWave == m_pOwnWave.get())
        return;
    m_pOwnWave = std::make_shared<VyxREWave>(*m_pWave);
    m_pWave = m_pOwnWave.get();
}

int VyxREOBJ_Wave::Copy(Tolvask_Object* source)
{
    // A source of another class gives no wave settings, yet the base call below still gets it.
    if (auto* w = DYNAMIC_DOWNCAST(VyxREOBJ_Wave, source); w && w != this) {
        m_DisplayInfo = w->m_DisplayInfo;
        VyxREWave* bound = m_pWave;
        CopyRowTemplate(*w);
        m_pWave = bound;  // the binding is not copied
        m_nRightGain = w->m_nRightGain;
        m_nSegmentPosition = w->m_nSegmentPosition;
        m_nLeftSeparator = w->m_nLeftSeparator;
        m_nRightSeparator = w->m_nRightSeparator;
    }
    return Tolvask_Object::Copy(source);
}

void VyxREOBJ_Wave::CalculateWindow()
{
    // Without samples n is 0, and the default case then ends at -1, a window that OnDraw refuses.
    const int n = m_pWave && m_pWave->pWave ? m_pWave->GetSampleCount() : 0;
    switch (m_nSegmentType) {
    case 1:
    case 2: {
        // Takes a quarter or a half of the recording. With 5000 samples, type 1 at position 2
        // covers 2500 to 3750; the end is inclusive, so neighbouring segments share a sample and
        // their traces meet. Position 3 covers 3750 to 5000, trimmed below to 4999.
        const double part = m_nSegmentType == 1 ? 0.25 : 0.5;
        m_nStart = static_cast<int>(m_nSegmentPosition * n * part);
        m_nEnd = m_nStart + static_cast<int>(n * part);
        break;
    }
    case 6: break;
    default:
        m_nStart = 0;
        m_nEnd = n - 1;
        break;
    }
    const long long t = m_pWave ? 10LL * m_pWave->nSamplingRate : 0;
    // In ten-second mode the position counts blocks of 10 seconds and overrides the segment type,
    // provided the recording is longer than one block. At 500 samples a second t is 5000: of 12000
    // samples, position 1 takes 5000 to 10000, and position 2 takes 10000 to 12000, trimmed to
    // 11999. Position 3 starts at 15000, behind its end, and OnDraw draws nothing.
    if (m_bTenSecond && t > 0 && t < n) {
        m_nStart = static_cast<int>(t * m_nSegmentPosition);
        m_nEnd = static_cast<int>(std::min<long long>(t * (m_nSegmentPosition + 1), n));
    }
    if (m_nEnd >= n)
        m_nEnd = n - 1;
}

Gdiplus::RectF VyxREOBJ_Wave::OnCalculateObjectRect(__TOLVASK_OBJECT_INFO& info, Gdiplus::Unit unit, int zoom,
                                                    int pixelsPerMM)
{
    CalculateWindow();
    Gdiplus::RectF rect(0, 0, 0, 0);
    if (IsAvaiable()) {
        CString name = m_pWave->strLeadName.IsEmpty() ? DraskenUtil::GetLeadString(m_pWave->nLead)
                                                      : m_pWave->strLeadName;
        if (m_bInvert)
            name = L"-" + name;
        m_Label.SetText2(name);
        m_dAmplitudeResolution = m_pWave->dAmplitude + m_pWave->dAmplitudeExtra;
        const __VYX_RE_DISPLAY_INFO* display = GetDisplayInfo();
        // Both ends belong to the window, hence the + 1: samples 0 to 4999 at 500 a second make 10
        // seconds.
        const double seconds = static_cast<double>(m_nEnd - m_nStart + 1) / m_pWave->nSamplingRate;
        const float u = Tolvask_Util::ConvertUnitAndZoom(1, Gdiplus::UnitMillimeter, unit, zoom, pixelsPerMM);
        float width = static_cast<float>(DraskenUtil::GetECGWidth(u, seconds, display->nSpeed));
        // The height follows the gain and not the samples. OnDraw puts the baseline at its middle,
        // so taking half of it off y below brings the baseline back to the design y.
        const float height = static_cast<float>(DraskenUtil::GetECGHeight(u, 10, GetGain(display)));
        float x = Tolvask_Util::ConvertUnitAndZoom(info.fX, info.nUnit, unit, zoom, pixelsPerMM);
        float y = Tolvask_Util::ConvertUnitAndZoom(info.fY, info.nUnit, unit, zoom, pixelsPerMM);
        if (info.nRefID == 0)
            y -= height / 2;  // the design y is the baseline
        m_fWaveWidth = width;
        m_fLeftInset = 0;
        const float inset = m_fGainInset * u;
        // Room for the left bar is added outside the trace: x moves back here and OnDraw adds
        // m_fLeftInset again, so the trace still starts at the design x. With an inset of 12 mm
        // and both bars the rectangle grows by 24 mm.
        if (m_nLeftGain) {
            m_fLeftInset = inset;
            x -= inset;
            width += inset;
        }
        if (m_nRightGain)
            width += inset;
        rect = Gdiplus::RectF(x, y, width, height);
    } else {
        m_Label.SetText2(L"");
        m_dAmplitudeResolution = 0;
        m_fWaveWidth = 0;
    }
    m_Label.SetModify(1);
    return rect;
}

Gdiplus::RectF VyxREOBJ_Wave::OnCalculateFinished(Gdiplus::RectF rect, __TOLVASK_OBJECT_INFO& info,
                                                  Gdiplus::Unit unit, int zoom, int pixelsPerMM)
{
    auto* page = DYNAMIC_DOWNCAST(VyxREPage, GetPage());
    // At 12.5 mm/s on a page not scaled for that speed, the object moves right by half the full
    // wave length. An object with a reference is not moved here.
    if (info.nRefID == 0 && page && page->GetDisplayInfo()->nSpeed == VYX_ECG_SPEED_12_5 && !page->IsScale_12d5())
        rect.X += page->GetFullWaveLength(VYX_ECG_SPEED_12_5, unit, zoom, pixelsPerMM) / 2;
    return rect;
}

void VyxREOBJ_Wave::DrawLabel(Gdiplus::Graphics* graphics, const Frame& f, int zoom, int pixelsPerMM)
{
    // An overlay draws its trace alone; separators and gain bars turn back on the same flag.
    if (!m_bShowLabel || m_bOverlay)
        return;
    const float box = 20 * f.u;
    float x = f.x0 + m_fLabelOffsetX * f.u;
    Gdiplus::StringAlignment alignment = Gdiplus::StringAlignmentNear;
    if (m_nLabelAlign == TOLVASK_ALIGN_CENTER) {
        alignment = Gdiplus::StringAlignmentCenter;
        x = f.x0 + (f.width - box) / 2;
    } else if (m_nLabelAlign == TOLVASK_ALIGN_FAR) {
        alignment = Gdiplus::StringAlignmentFar;
        // The offset counts inwards from the right end: for a 100 mm trace and offset 3, the 20 mm
        // box runs from 77 to 97. Centred labels ignore the horizontal offset.
        x = f.x0 + f.width - m_fLabelOffsetX * f.u - box;
    }
    m_Label.SetTextAlignHorizontal(alignment);
    m_Label.SetPixelPerMM(pixelsPerMM);
    m_Label.SetDesignUnit(Gdiplus::UnitMillimeter);
    // The qualified name calls the base version directly, without virtual dispatch. The 20 mm
    // match the box used for x above; with another width, centred and far labels would miss their
    // place.
    m_Label.Tolvask_Object::SetDesignSize(20, 0);
    m_Label.Draw(graphics, x, f.yc + m_fLabelOffsetY * f.u, zoom);
}

void VyxREOBJ_Wave::DrawSeparator(Gdiplus::Graphics* graphics, const Frame& f, int member, float x)
{
    if (m_bOverlay || member == 0)
        return;
    // The member decides whether there is a mark at all. On a VyxREPage the page decides its form;
    // elsewhere the member itself is the style.
    const int style = f.page ? f.page->GetSepStyle() : member;
    Gdiplus::Pen* pen = m_SplitPen.GetPen();
    if (!pen)
        return;
    if (style == VYX_ECG_SEPARATOR_TICK) {
        graphics->DrawLine(pen, x, f.yc - 5 * f.u, x, f.yc + 5 * f.u);
    } else if (style == VYX_ECG_SEPARATOR_GAP) {
        // Two strokes from 1 to 5 mm either side leave 2 mm open about the baseline.
        graphics->DrawLine(pen, x, f.yc - f.u, x, f.yc - 5 * f.u);
        graphics->DrawLine(pen, x, f.yc + f.u, x, f.yc + 5 * f.u);
    }
}

void VyxREOBJ_Wave::DrawGainBar(Gdiplus::Graphics* graphics, const Frame& f, int style, float x, int left)
{
    if (m_bOverlay || style == 0 || !m_GainPen.GetPen())
        return;
    // The page can suppress the bar on one side or both, and its style replaces the object's. A
    // member style of 0 has already returned, so the page cannot add a bar the object does not
    // have.
    if (f.page) {
        const int display = f.page->GetGainDisplay();
        if (display == VYX_ECG_GAIN_DISPLAY_NONE || (display == VYX_ECG_GAIN_DISPLAY_LEFT && !left) ||
            (display == VYX_ECG_GAIN_DISPLAY_RIGHT && left))
            return;
        style = f.page->GetGainStyle();
    }
    // The sign d mirrors the bar. It starts at its outer end xs and runs towards the trace: with
    // inset 12 and width 5, a left bar goes from x - 12 to x - 2 and a right one from x + 12 to x
    // + 2.
    const float d = left ? 1.0f : -1.0f;
    const float bw = m_fGainWidth * f.u;
    const float hb = bw / 2;
    const float hl = static_cast<float>(DraskenUtil::Get1mVHeight(f.info->nLimbGain, f.u));
    const float hc = static_cast<float>(DraskenUtil::Get1mVHeight(f.info->nChestGain, f.u));
    const bool limb = m_pWave && m_pWave->nLead >= VYX_ECG_LEAD_I && m_pWave->nLead <= VYX_ECG_LEAD_AVF;
    const float h = limb ? hl : hc;
    const float xs = x - d * m_fGainInset * f.u;
    const float ys = f.yc + m_fGainOffsetY * f.u;
    const bool whole = m_nSegmentType == 0 || (m_nSegmentType >= 3 && m_nSegmentType <= 5);
    // A split bar has one step for each gain. Whole rows, and equal gains that would leave no step
    // to see, get the plain pulse.
    if (style == VYX_ECG_GAIN_STYLE_SPLIT && (whole || f.info->nLimbGain == f.info->nChestGain))
        style = VYX_ECG_GAIN_STYLE_PULSE;
    if (style == VYX_ECG_GAIN_STYLE_PULSE) {
        // At width 5 the pulse has 2.5 mm of foot, 5 mm at the 1 mV height and 2.5 mm of foot
        // again.
        const Gdiplus::PointF p[6] = {{xs, ys},
                                      {xs + d * hb, ys},
                                      {xs + d * hb, ys - h},
                                      {xs + d * (hb + bw), ys - h},
                                      {xs + d * (hb + bw), ys},
                                      {xs + d * (2 * hb + bw), ys}};
        graphics->DrawLines(m_GainPen.GetPen(), p, 6);
    } else if (style == VYX_ECG_GAIN_STYLE_SPLIT) {
        // The points of a right bar run from right to left, so swapping the heights keeps the limb
        // step to the left of the chest step on both sides.
        const float h1 = left ? hl : hc;
        const float h2 = left ? hc : hl;
        const Gdiplus::PointF p[8] = {{xs, ys},
                                      {xs + d * hb, ys},
                                      {xs + d * hb, ys - h1},
                                      {xs + 2 * d * hb, ys - h1},
                                      {xs + 2 * d * hb, ys - h2},
                                      {xs + 3 * d * hb, ys - h2},
                                      {xs + 3 * d * hb, ys},
                                      {xs + 4 * d * hb, ys}};
        graphics->DrawLines(m_GainPen.GetPen(), p, 8);
    }
}

void VyxREOBJ_Wave::BuildTrace(const Frame& f, Gdiplus::Unit unit)
{
    const short* samples = m_pWave->pWave;
    const int n = m_nEnd - m_nStart + 1;
    // Page y grows downwards, so the upright trace subtracts the sample.
    const double sign = m_bInvert ? 1.0 : -1.0;
    const auto yOf = [&](short v) { return static_cast<float>(f.yc + f.ry * (f.b + sign * v)); };
    m_Trace.clear();
    // The smallest whole number of samples that spans more than one drawing unit: rx = 0.3 gives 1
    // + 3 = 4 samples, 1.2 units wide.
    const int groupSize = f.rx > 0 ? 1 + static_cast<int>(1 / f.rx) : 1;
    // A group is replaced by two points, so groups of 1 or 2 would save nothing. On a surface
    // measured in millimetres a unit is too coarse a step, and the samples are not thinned.
    if (m_bDataSkip && n > 0 && unit != Gdiplus::UnitMillimeter && groupSize > 2) {
        // Samples after the last whole group are left out: 10 samples in groups of 4 give 2 groups
        // and 4 points. Fewer samples than one group give an empty trace.
        const int groups = n / groupSize;
        m_Trace.reserve(static_cast<size_t>(groups) * 2);
        for (int k = 0; k < groups; ++k) {
            const int s = m_nStart + k * groupSize;
            short a = 0, b = 0;
            // Keeping both extremes preserves narrow spikes that taking one sample per group could
            // miss. They are set at the group's start and middle, so X still rises from point to
            // point, as the searches in OnDraw require.
            FindMinMax(samples, s, groupSize, a, b);
            m_Trace.emplace_back(static_cast<float>(f.x0 + k * groupSize * f.rx), yOf(a));
            m_Trace.emplace_back(static_cast<float>(f.x0 + (k * groupSize + groupSize / 2) * f.rx), yOf(b));
        }
        return;
    }
    m_Trace.reserve(static_cast<size_t>(n));
    for (int k = 0; k < n; ++k)
        m_Trace.emplace_back(static_cast<float>(f.x0 + k * f.rx), yOf(samples[m_nStart + k]));
}

void VyxREOBJ_Wave::OnDraw(Gdiplus::Graphics* graphics, Gdiplus::RectF clip, Gdiplus::RectF r, int zoom,
                           int pixelsPerMM)
{
    m_Trace.clear();
    // BuildTrace indexes the samples without checks, so a window that does not fit the wave has to
    // end here. The trace is already cleared and holds nothing from an earlier drawing.
    if (!m_pWave || !m_pWave->pWave || m_nStart < 0 || m_nStart > m_nEnd || m_nEnd >= m_pWave->GetSampleCount())
        return;
    const Gdiplus::Unit unit = graphics->GetPageUnit();
    Frame f{};
    f.info = GetDisplayInfo();
    f.page = DYNAMIC_DOWNCAST(VyxREPage, GetPage());
    f.u = Tolvask_Util::ConvertUnitAndZoom(1, Gdiplus::UnitMillimeter, unit, zoom, pixelsPerMM);
    f.x0 = r.X + m_fLeftInset;
    f.yc = r.Y + r.Height / 2;
    f.rx = DraskenUtil::GetECGRatioX(f.u, m_pWave->nSamplingRate, f.info->nSpeed);
    f.ry = DraskenUtil::GetECGRatioY(f.u, m_dAmplitudeResolution, GetGain(f.info));
    // Brings the baseline offset to sample units; a resolution of 0 counts as no offset, which
    // avoids the division.
    f.b = m_dAmplitudeResolution != 0 ? m_pWave->dBaselineOffset * 1000 / m_dAmplitudeResolution : 0;
    f.width = static_cast<float>((m_nEnd - m_nStart) * f.rx);

    const Gdiplus::SmoothingMode saved = graphics->GetSmoothingMode();
    m_WavePen.SetPenLineJoin(Gdiplus::LineJoinMiterClipped);
    // The pens are made here for this surface and scale, and the helpers fetch them by GetPen. The
    // releases at the end pair with these calls.
    m_WavePen.CreatePen(unit, pixelsPerMM, zoom);
    m_SplitPen.CreatePen(unit, pixelsPerMM, zoom);
    m_GainPen.CreatePen(unit, pixelsPerMM, zoom);

    DrawLabel(graphics, f, zoom, pixelsPerMM);
    // Separators and bars are drawn without smoothing. The saved mode returns for the trace, and
    // again at the end for the caller.
    graphics->SetSmoothingMode(Gdiplus::SmoothingModeNone);
    DrawSeparator(graphics, f, m_nLeftSeparator, f.x0);
    DrawGainBar(graphics, f, m_nLeftGain, f.x0, 1);
    graphics->SetSmoothingMode(saved);

    BuildTrace(f, unit);
    // Only the stretch of the trace about the clip is stroked (its points run left to right),
    // reaching 5 mm beyond it so that its ends and joins stay out of sight: a small clip on a
    // page drawn large (the magnifier) costs only what it shows.
    const Gdiplus::PointF* first = m_Trace.data();
    INT count = static_cast<INT>(m_Trace.size());
    // An empty clip sets no limit here: the whole trace is stroked.
    if (count >= 2 && clip.Width > 0 && clip.Height > 0) {
        const float pad = 5 * f.u;
        const auto begin = std::lower_bound(m_Trace.begin(), m_Trace.end(), clip.X - pad,
                                            [](const Gdiplus::PointF& p, float x) { return p.X < x; });
        const auto end = std::upper_bound(m_Trace.begin(), m_Trace.end(), clip.X + clip.Width + pad,
                                          [](float x, const Gdiplus::PointF& p) { return x < p.X; });
        // One more point on either side keeps the segments that cross the padded edge. When the
        // trace lies wholly to one side, from and to end up one point apart, so the count is 1 and
        // nothing is stroked. With two or more points from cannot be the end iterator, so it may
        // be dereferenced.
        const auto from = begin == m_Trace.begin() ? begin : begin - 1;
        const auto to = end == m_Trace.end() ? end : end + 1;
        first = &*from;
        count = static_cast<INT>(to - from);
    }
    if (count >= 2) {
        if (m_bOverlay) {
            // The overlay colour goes on a copy, so m_WavePen keeps its own colour.
            Tolvask_Pen overlay(m_WavePen);
            overlay.SetPenColor(Gdiplus::Color(m_nOverlayColor));
            if (overlay.CreatePen(unit, pixelsPerMM, zoom))
                graphics->DrawLines(overlay.GetPen(), first, count);
            overlay.ReleasePen();
        } else if (m_WavePen.GetPen()) {
            graphics->DrawLines(m_WavePen.GetPen(), first, count);
        }
    }
    // Without a whole thinning group there is no point: the marks close where the trace would.
    const float xe = m_Trace.empty() ? f.x0 + f.width : m_Trace.back().X;
    graphics->SetSmoothingMode(Gdiplus::SmoothingModeNone);
    DrawSeparator(graphics, f, m_nRightSeparator, xe);
    DrawGainBar(graphics, f, m_nRightGain, xe, 0);
    graphics->SetSmoothingMode(saved);
    m_WavePen.ReleasePen();
    m_SplitPen.ReleasePen();
    m_GainPen.ReleasePen();
}

int VyxREOBJ_Wave::ReadClassFromXML(VyxXml& xml, IXMLDOMNodePtr& node)
{
    using namespace tolvask_xml;
    // An absent section leaves its fields as they stand. The ranges match CalculateWindow: types 0
    // to 6, and positions 0 to 3 for the four quarters of type 1.
    if (IXMLDOMNodePtr wave = FindChild(xml, node, L"Wave")) {
        m_nLead = static_cast<VYX_ECG_LEAD>(ReadRanged(xml, wave, L"lead", 0, 21, -1));
        m_nSegmentType = ReadRanged(xml, wave, L"type", 0, 6, 0);
        m_nSegmentPosition = ReadRanged(xml, wave, L"pos", 0, 3, 0);
        m_nStart = ReadInt(xml, wave, L"start");
        m_nEnd = ReadInt(xml, wave, L"end");
        m_bInvert = ReadBool(xml, wave, L"invert");
        m_bDataSkip = ReadBool(xml, wave, L"use_skip");
        // The wave, separator and gain pens share this element name; looking it up under the
        // section's own node keeps them apart.
        if (IXMLDOMNodePtr pen = FindChild(xml, wave, L"Tolvask_Pen"))
            m_WavePen.ReadTolvask_Pen(xml, pen);
    }
    if (IXMLDOMNodePtr label = FindChild(xml, node, L"Label")) {
        m_bShowLabel = ReadBool(xml, label, L"visible");
        m_nLabelAlign = static_cast<TOLVASK_ALIGNMENT>(ReadRanged(xml, label, L"align", 0, 2, 0));
        m_fLabelOffsetX = ReadReal(xml, label, L"offset_x");
        m_fLabelOffsetY = ReadReal(xml, label, L"offset_y");
        if (IXMLDOMNodePtr text = FindChild(xml, label, L"Tolvask_Text"))
            m_Label.ReadTolvask_Text(xml, text);
    }
    if (IXMLDOMNodePtr split = FindChild(xml, node, L"Separator")) {
        m_nLeftSeparator = ReadRanged(xml, split, L"left", 0, 2, 0);
        m_nRightSeparator = ReadRanged(xml, split, L"right", 0, 2, 0);
        if (IXMLDOMNodePtr pen = FindChild(xml, split, L"Tolvask_Pen"))
            m_SplitPen.ReadTolvask_Pen(xml, pen);
    }
    if (IXMLDOMNodePtr gain = FindChild(xml, node, L"Gain")) {
        m_nLeftGain = ReadRanged(xml, gain, L"left", 0, 2, 0);
        m_nRightGain = ReadRanged(xml, gain, L"right", 0, 2, 0);
        m_nGainAlign = static_cast<TOLVASK_ALIGNMENT>(ReadRanged(xml, gain, L"align", 0, 2, 0));
        m_fGainWidth = ReadReal(xml, gain, L"width");
        m_fGainOffsetX = ReadReal(xml, gain, L"offset_x");
        m_fGainOffsetY = ReadReal(xml, gain, L"offset_y");
        if (IXMLDOMNodePtr pen = FindChild(xml, gain, L"Tolvask_Pen"))
            m_GainPen.ReadTolvask_Pen(xml, pen);
    }
    return 1;
}

int VyxREOBJ_Wave::WriteClassToXML(VyxXml& xml, IXMLDOMNodePtr& node)
{
    using namespace tolvask_xml;
    // Names and nesting mirror ReadClassFromXML and have to change together with it. The
    // ten-second and overlay settings and the samples are not written, so a loaded object has to
    // be given them again.
    if (IXMLDOMNodePtr wave = AppendChild(xml, node, L"Wave")) {
        WriteInt(xml, wave, L"lead", m_nLead);
        WriteInt(xml, wave, L"type", m_nSegmentType);
        WriteInt(xml, wave, L"pos", m_nSegmentPosition);
        WriteInt(xml, wave, L"start", m_nStart);
        WriteInt(xml, wave, L"end", m_nEnd);
        WriteBool(xml, wave, L"invert", m_bInvert);
        WriteBool(xml, wave, L"use_skip", m_bDataSkip);
        if (IXMLDOMNodePtr pen = AppendChild(xml, wave, L"Tolvask_Pen"))
            m_WavePen.WriteTolvask_Pen(xml, pen);
    }
    if (IXMLDOMNodePtr label = AppendChild(xml, node, L"Label")) {
        WriteBool(xml, label, L"visible", m_bShowLabel);
        WriteInt(xml, label, L"align", m_nLabelAlign);
        WriteReal(xml, label, L"offset_x", m_fLabelOffsetX);
        WriteReal(xml, label, L"offset_y", m_fLabelOffsetY);
        if (IXMLDOMNodePtr text = AppendChild(xml, label, L"Tolvask_Text"))
            m_Label.WriteTolvask_Text(xml, text);
    }
    if (IXMLDOMNodePtr split = AppendChild(xml, node, L"Separator")) {
        WriteInt(xml, split, L"left", m_nLeftSeparator);
        WriteInt(xml, split, L"right", m_nRightSeparator);
        if (IXMLDOMNodePtr pen = AppendChild(xml, split, L"Tolvask_Pen"))
            m_SplitPen.WriteTolvask_Pen(xml, pen);
    }
    if (IXMLDOMNodePtr gain = AppendChild(xml, node, L"Gain")) {
        WriteInt(xml, gain, L"left", m_nLeftGain);
        WriteInt(xml, gain, L"right", m_nRightGain);
        WriteInt(xml, gain, L"align", m_nGainAlign);
        WriteReal(xml, gain, L"width", m_fGainWidth);
        WriteReal(xml, gain, L"offset_x", m_fGainOffsetX);
        WriteReal(xml, gain, L"offset_y", m_fGainOffsetY);
        if (IXMLDOMNodePtr pen = AppendChild(xml, gain, L"Tolvask_Pen"))
            m_GainPen.WriteTolvask_Pen(xml, pen);
    }
    return 1;
}
