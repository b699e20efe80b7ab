// An off-screen buffer in the target's own coordinates that copies its rectangle to the
// target when it goes out of scope.
#pragma once

#include "Ylvane/YlvaneExport.h"
#include "ui/BitmapDC.h"
#include "ui/DC.h"

class YLVANE_EXPORT CXBufferDC : public CDC {
public:
    CXBufferDC(HDC target, CRect rect);
    ~CXBufferDC() override;

    CDC* GetDestDC() const { return CDC::FromHandle(m_target); }

private:
    HDC m_target;
    CRect m_rect;
    // This object draws into the canvas's context, lent to it for its lifetime.
    CBitmapDC m_canvas;
};
