// The pen style of an object: a stored outline (colour, width in its unit, dashes, caps,
// joins, alignment, a flag for no outline), made into a pen for one drawing pass.
#pragma once

#include "gdi/TolvaskExport.h"

#include "ui/GdiPlus.h"
#include "xml/MsXml.h"

#include <memory>

class VyxXml;

// Virtual destruction allows derived pens to be deleted through this type. Copying goes through
// the hand-written assignment because the two owned GDI+ objects cannot be copied member by
// member.
class TOLVASK_EXPORT Tolvask_Pen {
public:
    Tolvask_Pen() = default;
    Tolvask_Pen(const Tolvask_Pen& other);
    Tolvask_Pen& operator=(const Tolvask_Pen& other);
    virtual ~Tolvask_Pen();

    int CreatePen(Gdiplus::Unit unit, int pixelsPerMM, int zoom);
    int CreatePen(Gdiplus::Unit unit, int pixelsPerMM, const Gdiplus::Color& color, int zoom);
    int CreatePen(Gdiplus::Unit unit, int pixelsPerMM, const Gdiplus::Brush* brush, int zoom);
    int CreatePenEx(Gdiplus::Unit unit, float width, int pixelsPerMM, int zoom);
    int CreatePenEx(Gdiplus::Unit unit, float width) { return CreatePenEx(unit, width, -1, 100); }
    void ReleasePen();
    // Null until a create call succeeds, and again after ReleasePen or an assignment to this pen.
    // The pen stays owned here, and the next create call deletes it, so do not keep the pointer
    // between passes.
    Gdiplus::Pen* GetPen() const { return m_pPen.get(); }

    void SetPenColor(const Gdiplus::Color& color);
    // Expects alpha in the top byte: 0xFFFF0000 is opaque red, 0x00FF0000 fully transparent. A
    // COLORREF is also an unsigned long and would land here with red and blue swapped and no
    // alpha, so use SetPenColorFromCOLORREF for it.
    void SetPenColor(unsigned long argb) { SetPenColor(Gdiplus::Color(static_cast<Gdiplus::ARGB>(argb))); }
    void SetPenColor(BYTE red, BYTE green, BYTE blue, BYTE alpha)
    {
        // GDI+ takes alpha first while this method takes it last, hence the changed order.
        SetPenColor(Gdiplus::Color(alpha, red, green, blue));
    }
    void SetPenColorFromCOLORREF(COLORREF color);
    // A clone of the brush is kept; a live pen fills its strokes with it.
    void SetPenBrush(const Gdiplus::Brush* brush);
    // Also forgets a dash array set earlier.
    void SetPenStyle(Gdiplus::DashStyle style) { SetPenStyleEx(style, nullptr, 0); }
    // The dash array stays the caller's and must outlive the pen's use of it.
    void SetPenStyleEx(Gdiplus::DashStyle style, float* dashes, int count);
    void SetPenAlignment(Gdiplus::PenAlignment alignment);
    void SetPenLineJoin(Gdiplus::LineJoin join);
    void SetPenLineCap(Gdiplus::LineCap startCap, Gdiplus::LineCap endCap, Gdiplus::DashCap dashCap);
    // The custom cap is kept by pointer and not copied, so it must live as long as pens are made
    // from this style.
    void SetPenStartCap(Gdiplus::LineCap cap, Gdiplus::CustomLineCap* custom = nullptr);
    void SetPenEndCap(Gdiplus::LineCap cap, Gdiplus::CustomLineCap* custom = nullptr);
    void SetPenDashCap(Gdiplus::DashCap cap);
    // Unlike the colour or cap setters, this does not touch a live pen; the new width shows from
    // the next CreatePen.
    void SetPenWidth(Gdiplus::Unit unit, float width) { m_nUnit = unit; m_fWidth = width; }
    // Only a flag. The create calls do not look at it and still make a pen, so drawing code has to
    // ask IsPenNull itself.
    void SetPenNull(int null) { m_bNull = null; }

    Gdiplus::Color GetPenColor() const { return Gdiplus::Color(m_nColor); }
    Gdiplus::Unit GetPenUnit() const { return m_nUnit; }
    float GetPenWidth() const { return m_fWidth; }
    Gdiplus::Brush* GetPenBrush() const { return m_pBrush.get(); }
    int IsPenNull() const { return m_bNull; }
    Gdiplus::DashStyle GetPenStyle() const { return m_nDashStyle; }
    Gdiplus::PenAlignment GetPenAlignment() const { return m_nAlignment; }
    Gdiplus::LineJoin GetPenLineJoin() const { return m_nLineJoin; }
    Gdiplus::LineCap GetPenStartCap() const { return m_nStartCap; }
    Gdiplus::LineCap GetPenEndCap() const { return m_nEndCap; }
    Gdiplus::DashCap GetPenDashCap() const { return m_nDashCap; }
    Gdiplus::CustomLineCap* GetPenCustomStartCap() const { return m_pCustomStartCap; }
    Gdiplus::CustomLineCap* GetPenCustomEndCap() const { return m_pCustomEndCap; }

    int ReadTolvask_Pen(VyxXml& xml, IXMLDOMNodePtr& node);
    int WriteTolvask_Pen(VyxXml& xml, IXMLDOMNodePtr& node);

private:
    int MakePen(float width);
    void ApplyCaps();

    // The live pen, which exists only between a create call and its release.
    std::unique_ptr<Gdiplus::Pen> m_pPen;
    std::unique_ptr<Gdiplus::Brush> m_pBrush;
    // Belongs to the caller and is never freed here.
    float* m_pDashArray = nullptr;
    int m_nDashCount = 0;
    // Opaque black; the alpha byte comes first.
    Gdiplus::ARGB m_nColor = 0xFF000000;
    Gdiplus::DashStyle m_nDashStyle = Gdiplus::DashStyleSolid;
    Gdiplus::PenAlignment m_nAlignment = Gdiplus::PenAlignmentCenter;
    Gdiplus::LineJoin m_nLineJoin = Gdiplus::LineJoinMiter;
    Gdiplus::LineCap m_nStartCap = Gdiplus::LineCapFlat;
    Gdiplus::CustomLineCap* m_pCustomStartCap = nullptr;
    Gdiplus::LineCap m_nEndCap = Gdiplus::LineCapFlat;
    Gdiplus::CustomLineCap* m_pCustomEndCap = nullptr;
    Gdiplus::DashCap m_nDashCap = Gdiplus::DashCapFlat;
    int m_bNull = 0;
    Gdiplus::Unit m_nUnit = Gdiplus::UnitPixel;
    float m_fWidth = 1.0f;
};
