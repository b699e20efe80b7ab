// The error image of a thumbnail cell: shown after the renderer handed the cell an empty
// picture (the frame could not be had), until the next picture arrives.
#pragma once

#include "Fendrix/VUIErrorImage.h"
#include "viewer/module/HalvexExport.h"

class HALVEX_EXPORT CVThumbnailErrorImage : public CVUIErrorImage {
public:
    static constexpr COLORREF kCrossColour = RGB(176, 32, 32);

    CVThumbnailErrorImage() : CVUIErrorImage(0) {}
    int SetDibInfo(const _DISPLAY_INFO& info);
    int Draw(CDC* dc) override;
    int IsShown() const { return m_shown; }

private:
    int m_shown = 0;
};
