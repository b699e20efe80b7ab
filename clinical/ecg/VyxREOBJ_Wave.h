// One lead of the recording on a report page: the trace at the report's speed and gain, the
// lead label, separators at both ends and 1 mV gain marks, bound to the recording through the
// report data source (value id 20004 a lead, 20005 a rhythm lead).
#pragma once

#include "ecg/DraskenExport.h"
#include "ecg/VyxECGTypes.h"
#include "ecg/VyxREValueIds.h"

#include "gdi/TolvaskOBJ_Text.h"
#include "gdi/Tolvask_Object.h"
#include "gdi/Tolvask_Pen.h"

#include <memory>
#include <vector>

class VyxREWave;

class DRASKEN_EXPORT VyxREOBJ_Wave : public Tolvask_Object {
    DECLARE_DYNCREATE(VyxREOBJ_Wave)

public:
    explicit VyxREOBJ_Wave(Gdiplus::Unit unit = Gdiplus::UnitPixel, Tolvask_Page* page = nullptr);
    VyxREOBJ_Wave(Gdiplus::Unit unit, float x, float y, float width, float height, Tolvask_Page* page = nullptr);
    ~VyxREOBJ_Wave() override;
    VyxREOBJ_Wave& operator=(const VyxREOBJ_Wave& other);

    // Segment types: 0 whole, 1 a quarter, 2 a half, 3 to 5 rhythm lead 1 to 3, 6 a sample range.
    void SetWave(VyxREWave* wave, int segmentType, int segmentPosition, int start, int end);
    VyxREWave* GetWave() const { return m_pWave; }
    int IsAvaiable() const;
    __VYX_RE_DISPLAY_INFO* GetDisplayInfo();
    void SetDisplayInfo(const __VYX_RE_DISPLAY_INFO& info) { m_DisplayInfo = info; }
    VYX_ECG_GAIN GetGain(const __VYX_RE_DISPLAY_INFO* info) const;
    void SetTextPos(float offsetX, float offsetY, TOLVASK_ALIGNMENT alignment);
    void SetGainPos(float offsetX, float offsetY, TOLVASK_ALIGNMENT alignment, float width);
    void ShowLabel(int show) { m_bShowLabel = show; }
    void InvertWave(int invert) { m_bInvert = invert; }
    void EnableDataSkip(int skip) { m_bDataSkip = skip; }
    void EnableTenSecondMode(int on) { m_bTenSecond = on; }
    void SetLeftSeparator(VYX_ECG_SEPARATOR_STYLE style) { m_nLeftSeparator = style; }
    void SetRightSeparator(VYX_ECG_SEPARATOR_STYLE style) { m_nRightSeparator = style; }
    void SetLeftGainStyle(VYX_ECG_GAIN_STYLE style) { m_nLeftGain = style; }
    void SetRightGainStyle(VYX_ECG_GAIN_STYLE style) { m_nRightGain = style; }
    void EnableOverlayMode(int enable, Gdiplus::Color color)
    {
        m_bOverlay = enable;
        m_nOverlayColor = color.GetValue();
    }
    Tolvask_Pen& GetPen_Wave() { return m_WavePen; }
    Tolvask_Pen& GetPen_Split() { return m_SplitPen; }
    Tolvask_Pen& GetPen_Gain() { return m_GainPen; }
    TolvaskOBJ_Text& GetText() { return m_Label; }

    VYX_ECG_LEAD GetLead() const { return m_nLead; }
    int GetSegmentType() const { return m_nSegmentType; }
    int GetSegmentPosition() const { return m_nSegmentPosition; }
    void SetSegmentPosition(int position) { m_nSegmentPosition = position; }
    int GetStartSample() const { return m_nStart; }
    int GetEndSample() const { return m_nEnd; }
    int GetLeftGainStyle() const { return m_nLeftGain; }
    float GetWaveWidth() const { return m_fWaveWidth; }
    float GetLeftInset() const { return m_fLeftInset; }
    float GetGainInset() const { return m_fGainInset; }
    double GetAmplitudeResolution() const { return m_dAmplitudeResolution; }
    // The points of the last trace drawn, in the surface's page unit.
    const std::vector<Gdiplus::PointF>& GetTracePoints() const { return m_Trace; }

    CString GetClassNameW() const override;
    int ReadClassFromXML(VyxXml& xml, IXMLDOMNodePtr& node) override;
    int WriteClassToXML(VyxXml& xml, IXMLDOMNodePtr& node) override;
    void ResetData() override;
    void SetDataValue(Tolvask_DataSource* source) override;
    int Copy(Tolvask_Object* source) override;
    void TakeDataSnapshot() override;

    // Copies what the report page's ten-second rows take over from their template.
    void CopyRowTemplate(const VyxREOBJ_Wave& source);

protected:
    // The smallest and largest of the samples, in the order in which they occur.
    static void FindMinMax(const short* samples, int first, int count, short& a, short& b);
    Gdiplus::RectF OnCalculateObjectRect(__TOLVASK_OBJECT_INFO& info, Gdiplus::Unit unit, int zoom,
                                         int pixelsPerMM) override;
    Gdiplus::RectF OnCalculateFinished(Gdiplus::RectF rect, __TOLVASK_OBJECT_INFO& info, Gdiplus::Unit unit,
                                       int zoom, int pixelsPerMM) override;
    void OnDraw(Gdiplus::Graphics* graphics, Gdiplus::RectF clip, Gdiplus::RectF objectRect, int zoom,
                int pixelsPerMM) override;

private:
    struct Frame;
    void Init();
    void CalculateWindow();
    void DrawLabel(Gdiplus::Graphics* graphics, const Frame& f, int zoom, int pixelsPerMM);
    void DrawSeparator(Gdiplus::Graphics* graphics, const Frame& f, int member, float x);
    void DrawGainBar(Gdiplus::Graphics* graphics, const Frame& f, int style, float x, int left);
    void BuildTrace(const Frame& f, Gdiplus::Unit unit);

    __VYX_RE_DISPLAY_INFO m_DisplayInfo;
    TolvaskOBJ_Text m_Label;
    Tolvask_Pen m_WavePen;
    Tolvask_Pen m_SplitPen;
    Tolvask_Pen m_GainPen;
    double m_dAmplitudeResolution = 0;
    float m_fWaveWidth = 0;
    float m_fLeftInset = 0;
    VyxREWave* m_pWave = nullptr;
    std::shared_ptr<VyxREWave> m_pOwnWave;  // a print copy's private samples
    VYX_ECG_LEAD m_nLead = VYX_ECG_LEAD_NONE;
    int m_nSegmentType = 0;
    int m_nSegmentPosition = 0;
    int m_nStart = 0;
    int m_nEnd = 0;
    int m_bInvert = 0;
    int m_bDataSkip = 1;
    int m_bTenSecond = 0;
    int m_nLeftSeparator = 0;
    int m_nRightSeparator = 0;
    int m_nLeftGain = 0;
    int m_nRightGain = 0;
    int m_bShowLabel = 1;
    TOLVASK_ALIGNMENT m_nLabelAlign = TOLVASK_ALIGN_NEAR;
    float m_fLabelOffsetX = 3;
    float m_fLabelOffsetY = 3;
    TOLVASK_ALIGNMENT m_nGainAlign = TOLVASK_ALIGN_FAR;
    float m_fGainOffsetX = -2;
    float m_fGainOffsetY = 0;
    float m_fGainWidth = 5;
    float m_fGainInset = 12;
    int m_bOverlay = 0;
    Gdiplus::ARGB m_nOverlayColor = 0xFF000000;
    std::vector<Gdiplus::PointF> m_Trace;

public:
    // What a layout binds before any data is there: the lead, the window of it and where it
    // lies; the wave itself follows from the data source at refresh.
    void SetLeadSegment(VYX_ECG_LEAD lead, int segmentType, int segmentPosition, int start, int end);
};
