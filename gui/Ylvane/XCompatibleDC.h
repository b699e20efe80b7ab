// A memory context compatible with another (the screen when none) with a bitmap selected,
// for one scope.
#pragma once

#include "Ylvane/YlvaneExport.h"
#include "ui/DC.h"

class YLVANE_EXPORT CXCompatibleDC : public CDC {
public:
    CXCompatibleDC(CDC* dc, CBitmap* bitmap);
    ~CXCompatibleDC() override;

private:
    CBitmap* m_oldBitmap = nullptr;
};
