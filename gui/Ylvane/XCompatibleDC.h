// A memory context compatible with another (the screen when none) with a bitmap selected,
// for one scope.
#pragma once

#include "Ylvane/YlvaneExport.h"
#include "ui/DC.h"

#include <memory>

class CBitmapDC;

class YLVANE_EXPORT CXCompatibleDC : public CDC {
public:
    CXCompatibleDC(CDC* dc, CBitmap* bitmap);
    ~CXCompatibleDC() override;

private:
    // Holds the context this object draws into while a bitmap is given; without one the
    // context is this object's own.
    std::unique_ptr<CBitmapDC> m_canvas;
};
