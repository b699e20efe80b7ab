// The calliper drawn over a report while the user measures: a line with arrow heads between
// the two points and a filled box with the value beside it. It lives only while shown: it is
// neither stored nor copied.
#pragma once

#include "ecg/DraskenExport.h"
#include "ecg/VyxECGTypes.h"

#include "gdi/TolvaskOBJ_Box.h"
#include "gdi/TolvaskOBJ_Line.h"
#include "gdi/Tolvask_Object.h"

#include <memory>

namespace Gdiplus {
class AdjustableArrowCap;
}

class DRASKEN_EXPORT VyxREOBJ_MeasureLine : public Tolvask_Object {
    DECLARE_DYNCREATE(VyxREOBJ_MeasureLine)

public:
    explicit VyxREOBJ_MeasureLine(Gdiplus::Unit unit = Gdiplus::UnitPixel, Tolvask_Page* page = nullptr);
    VyxREOBJ_MeasureLine(Gdiplus::Unit unit, float x, float y, float width, float height,
                         Tolvask_Page* page = nullptr);
    ~VyxREOBJ_MeasureLine() override;
    VyxREOBJ_MeasureLine(const VyxREOBJ_MeasureLine&) = delete;
    VyxREOBJ_MeasureLine& operator=(const VyxREOBJ_MeasureLine&) = delete;

    void SetDesignUnit(Gdiplus::Unit unit) override;
    void SetLine(float x1, float y1, float x2, float y2);
    void SetLine(Gdiplus::Unit unit, float x1, float y1, float x2, float y2);
    Gdiplus::RectF GetLineRectEx(Gdiplus::Unit unit, int zoom, int force);
    Gdiplus::RectF GetValueRectEx(Gdiplus::Unit unit, int zoom, int force);
    // The end points of the last layout as (x1, y1, x2, y2).
    Gdiplus::RectF GetLineRect() const { return m_rcLine; }
    // Where the value box was last drawn, its top-left corner.
    Gdiplus::PointF GetValueOrigin() const { return m_ptValue; }
    TolvaskOBJ_Box& GetValueBox() { return m_ValueBox; }
    Tolvask_Pen& GetLinePen() { return m_Line; }

    // Millivolts for amplitudes, seconds for durations; kinds as the report's unit choices.
    static CString GetAmplitudeString(float value, VYX_ECG_GAIN gain, int kind);
    static CString GetDurationString(float value, VYX_ECG_SPEED speed, int kind);
    void SetAmplitude(float value, VYX_ECG_GAIN gain, int kind1, int kind2);
    void SetDuration(float value, VYX_ECG_SPEED speed, int kind1, int kind2);

    TOLVASK_OBJECT_HIT HitTest(CPoint point, int zoom, int tolerance) override;
    CString GetClassNameW() const override;
    int ReadClassFromXML(VyxXml& xml, IXMLDOMNodePtr& node) override;
    int WriteClassToXML(VyxXml& xml, IXMLDOMNodePtr& node) override;
    int Copy(Tolvask_Object* source) override;

protected:
    Gdiplus::RectF OnCalculateFinished(Gdiplus::RectF rect, __TOLVASK_OBJECT_INFO& info, Gdiplus::Unit unit,
                                       int zoom, int pixelsPerMM) override;
    void OnDraw(Gdiplus::Graphics* graphics, Gdiplus::RectF clip, Gdiplus::RectF objectRect, int zoom,
                int pixelsPerMM) override;

private:
    void Init();
    void SetValueText(const CString& first, const CString& second);

    std::unique_ptr<Gdiplus::AdjustableArrowCap> m_pArrowCap;
    TolvaskOBJ_Line m_Line;
    TolvaskOBJ_Box m_ValueBox;
    Gdiplus::RectF m_rcLine;
    Gdiplus::PointF m_ptValue;
};
