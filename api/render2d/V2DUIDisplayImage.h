// The image of a 2D view: the last bitmap the renderer handed over, drawn centred in the
// view's rectangle and moved by the pan, on black.
#pragma once

#include "api/framework/CorbantExport.h"
#include "api/render2d/VUIComponent.h"

#include <memory>

class CVDib;
struct _DISPLAY_INFO;

class CORBANT_EXPORT CV2DUIDisplayImage : public CVUIComponent {
public:
    // kind -1: the image of a view cell.
    explicit CV2DUIDisplayImage(int kind);
    ~CV2DUIDisplayImage() override;

    int Draw(CDC* dc) override;
    // Keeps a copy of the bitmap (none for an empty record).
    int SetDibInfo(const _DISPLAY_INFO& info);
    // The kept bitmap, null without one.
    CVDib* GetDib() { return m_dib.get(); }
    // Where the bitmap's top-left corner lands in the view's rectangle.
    CPoint GetImageOrigin() const;

private:
    int m_kind = -1;
    std::unique_ptr<CVDib> m_dib;
    int m_panX = 0;
    int m_panY = 0;
};
