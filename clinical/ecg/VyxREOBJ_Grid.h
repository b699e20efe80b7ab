// The ECG paper: 1 mm squares in a pale pen and 5 mm squares in a stronger one at any zoom,
// with every fifth major line optionally lengthened into the margin as a ruler mark.
#pragma once

#include "ecg/DraskenExport.h"

#include "gdi/Tolvask_Object.h"
#include "gdi/Tolvask_Pen.h"

class DRASKEN_EXPORT VyxREOBJ_Grid : public Tolvask_Object {
    DECLARE_DYNCREATE(VyxREOBJ_Grid)

public:
    explicit VyxREOBJ_Grid(Gdiplus::Unit unit = Gdiplus::UnitPixel, Tolvask_Page* page = nullptr);
    VyxREOBJ_Grid(Gdiplus::Unit unit, float x, float y, float width, float height, Tolvask_Page* page = nullptr);
    ~VyxREOBJ_Grid() override;
    VyxREOBJ_Grid& operator=(const VyxREOBJ_Grid& other);

    // Side 0 left, 1 top, 2 right, 3 bottom; other sides are ignored.
    void SetGridRuler(int side, float inner, float outer);
    Tolvask_Pen& GetGridPen() { return m_GridPen; }
    Tolvask_Pen& GetGridInnerPen() { return m_InnerPen; }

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
    // The ruler lengths of a major line's two ends, by its index in the series.
    void RulerEnds(int index, int firstSide, int secondSide, float& first, float& second) const;

    Tolvask_Pen m_GridPen;
    Tolvask_Pen m_InnerPen;
    float m_Inner[4] = {0, 0, 0, 0};
    float m_Outer[4] = {0, 0, 0, 0};
    float m_InnerCalc[4] = {0, 0, 0, 0};
    float m_OuterCalc[4] = {0, 0, 0, 0};
};
