// The scrolling content window drawn with GDI+: the content and the drag line are drawn
// through GDI+ phases on a surface over the cached bitmap, moved by the scroll position, and
// the drag line takes a GDI+ pen of its own (colour, width, dashes, caps).
#pragma once

#include "pennard/PennardExport.h"
#include "pennard/VyxBaseCtrl.h"

#include "ui/GdiPlus.h"

#include <memory>

class PENNARD_EXPORT VyxBaseCtrlEx : public VyxBaseCtrl {
public:
    explicit VyxBaseCtrlEx(const wchar_t* className = L"VyxBaseCtrlEx");
    ~VyxBaseCtrlEx() override;

    // Also the GDI+ pen's width, in pixels.
    void SetDragPenWidth(int width) override;
    void SetDragPenWidthEx(float width);
    // A width in the unit, as pixels at the cell size (pixels per millimetre) and zoom.
    void SetDragPenWidthEx(Gdiplus::Unit unit, float width, int pixelsPerMM, int zoom);
    float GetDragPenWidthEx() const { return m_fDragPenWidth; }
    void SetDragPenColorEx(BYTE red, BYTE green, BYTE blue, BYTE alpha);
    Gdiplus::Color GetDragPenColorEx() const { return m_crDragPen; }
    void SetDragPenStyleEx(Gdiplus::DashStyle dash, Gdiplus::LineJoin join, Gdiplus::DashCap dashCap);
    // The custom caps are copied; a null one leaves that end without.
    void SetDragPenCapEx(Gdiplus::LineCap startCap, Gdiplus::LineCap endCap,
                         const Gdiplus::CustomLineCap* customStart = nullptr,
                         const Gdiplus::CustomLineCap* customEnd = nullptr);
    // The drag pen as set, at the given width.
    std::unique_ptr<Gdiplus::Pen> MakeDragPen(float width) const;

protected:
    // `rect` is the shown part in scrolled client pixels; the surface is moved by the scroll
    // position. Nothing beyond OnDrawNothingEx is drawn when OnDrawPrepareEx returns 0.
    virtual BOOL OnDrawPrepareEx(Gdiplus::Graphics* graphics, Gdiplus::Rect rect);
    virtual void OnDrawBackgroundEx(Gdiplus::Graphics* graphics, Gdiplus::Rect rect);
    virtual void OnDrawEx(Gdiplus::Graphics* graphics, Gdiplus::Rect rect);
    virtual void OnDrawNothingEx(Gdiplus::Graphics* graphics, Gdiplus::Rect rect);
    // What is not in the cached content: drawn over it on every paint, after the drag, and
    // alone when no cached content could be made.
    virtual void OnDrawNoneCapturedEx(Gdiplus::Graphics* graphics, Gdiplus::Rect rect);
    // Over the cached content put back under the drag.
    virtual void OnDragEraseEx(Gdiplus::Graphics* graphics, Gdiplus::Rect rect, Gdiplus::Point scroll);
    // The line, frame or corner of the shape; other shapes draw nothing.
    virtual void OnDragDrawEx(int shape, Gdiplus::Graphics* graphics, Gdiplus::Rect rect, Gdiplus::Point start,
                              Gdiplus::Point end);
    // The drag of the drag mode; the base draws the drag shape.
    virtual void OnDragDrawCustomEx(int mode, Gdiplus::Graphics* graphics, Gdiplus::Rect rect,
                                    Gdiplus::Point start, Gdiplus::Point end);

    void RenderContent(CDC* dc, CRect rect) override;
    void RenderDrag(CDC* dc, CRect rect) override;
    void OnDrawNoneCaptured(CDC* dc, CRect rect) override;

private:
    // A surface over the context's bitmap, moved by the scroll position.
    std::unique_ptr<Gdiplus::Graphics> MakeScrolledGraphics(CDC* dc) const;

    float m_fDragPenWidth = 1.0f;
    Gdiplus::Color m_crDragPen{255, 255, 0, 0};
    Gdiplus::DashStyle m_nDragDash = Gdiplus::DashStyleSolid;
    Gdiplus::LineJoin m_nDragJoin = Gdiplus::LineJoinMiter;
    Gdiplus::DashCap m_nDragDashCap = Gdiplus::DashCapFlat;
    Gdiplus::LineCap m_nDragStartCap = Gdiplus::LineCapFlat;
    Gdiplus::LineCap m_nDragEndCap = Gdiplus::LineCapFlat;
    std::unique_ptr<Gdiplus::CustomLineCap> m_pDragStartCap;
    std::unique_ptr<Gdiplus::CustomLineCap> m_pDragEndCap;
};
