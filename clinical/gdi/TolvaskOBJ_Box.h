// A rectangle with optional rounded corners, filled and outlined, with a caption.
#pragma once

#include "gdi/TolvaskExport.h"
#include "gdi/TolvaskOBJ_Face.h"

// Supplies its outline through AddShape and leaves filling, outlining and the caption to the
// inherited OnDraw. A field added here also has to go into operator=, Copy and both XML methods.
class TOLVASK_EXPORT TolvaskOBJ_Box : public TolvaskOBJ_Face {
    DECLARE_DYNCREATE(TolvaskOBJ_Box)

public:
    explicit TolvaskOBJ_Box(Gdiplus::Unit unit = Gdiplus::UnitPixel, Tolvask_Page* page = nullptr);
    TolvaskOBJ_Box(Gdiplus::Unit unit, float x, float y, float width, float height, Tolvask_Page* page = nullptr);
    ~TolvaskOBJ_Box() override;
    TolvaskOBJ_Box& operator=(const TolvaskOBJ_Box& other);

    // The corners' diameter in the design unit; off for a size of 0 or less.
    void EnableRound(int enable, float size);
    int IsRound() const { return m_bRound; }
    float GetRoundSize() const { return m_fRoundSize; }
    void SetBox(Gdiplus::Unit unit, float x1, float y1, float x2, float y2);
    void SetBox(Gdiplus::Unit unit, Gdiplus::PointF first, Gdiplus::PointF second)
    {
        SetBox(unit, first.X, first.Y, second.X, second.Y);
    }
    // Without a unit the corners are read in the current design unit.
    void SetBox(float x1, float y1, float x2, float y2) { SetBox(GetDesignUnit(), x1, y1, x2, y2); }
    void SetBox(Gdiplus::PointF first, Gdiplus::PointF second) { SetBox(GetDesignUnit(), first, second); }

    CString GetClassNameW() const override;
    int ReadClassFromXML(VyxXml& xml, IXMLDOMNodePtr& node) override;
    int WriteClassToXML(VyxXml& xml, IXMLDOMNodePtr& node) override;
    int Copy(Tolvask_Object* source) override;

protected:
    void AddShape(Gdiplus::GraphicsPath& path, const Gdiplus::RectF& rect, Gdiplus::Unit unit, int zoom,
                  int pixelsPerMM) override;

private:
    // Held as 0 or 1: EnableRound and the XML reader both normalise it.
    int m_bRound = 0;
    // EnableRound clears this when rounding goes off, but the XML reader stores the size whatever
    // the flag says, so test IsRound before using it.
    float m_fRoundSize = 0;
};
