// The image of a 2D view: the last bitmap the renderer handed over, on black. The bitmap holds
// the part of the image the view shows; it is placed where the renderer's mapping puts its
// top-left corner (cut at the cell's edges), or where the whole image, centred and moved by the
// pan, would begin, and no further up or left than the view's edge.
#pragma once

#include "api/host/CorbantExport.h"
#include "api/render2d/VUIComponent.h"
#include "base/CString.h"

#include <memory>

class CVDib;
struct _DISPLAY_INFO;

class CORBANT_EXPORT CV2DUIDisplayImage : public CVUIComponent {
public:
    // kind -1: the image of a view cell.
    explicit CV2DUIDisplayImage(int kind);
    ~CV2DUIDisplayImage() override;

    int Draw(CDC* dc) override;
    // Keeps the bitmap: the record's own when it gives it away, else a copy (none for an empty
    // record).
    int SetDibInfo(const _DISPLAY_INFO& info);
    // The kept bitmap, null without one.
    CVDib* GetDib() { return m_dib.get(); }
    // Where the bitmap's top-left corner lands in the view's rectangle.
    CPoint GetImageOrigin() const;
    // The study the kept bitmap is of; empty when its sender did not say.
    const CString& GetStudyUID() const { return m_study; }

private:
    // The creator's tag: kept for it, read by nothing here.
    [[maybe_unused]] int m_kind = -1;
    std::shared_ptr<CVDib> m_dib;
    CString m_study;
    int m_panX = 0;
    int m_panY = 0;
    // The size of the whole image on the screen; the bitmap is smaller when the view cuts it.
    int m_shownWidth = 0;
    int m_shownHeight = 0;
    // The image's top-left in the view when the sender placed it by the view's mapping.
    bool m_placed = false;
    // The origin names the bitmap's own top-left (drawn there, cut at the cell's edges).
    bool m_bitmapCorner = false;
    int m_originX = 0;
    int m_originY = 0;
};
