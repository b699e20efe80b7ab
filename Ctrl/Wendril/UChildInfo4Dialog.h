// One child window of a themed dialog and where it stood when the record was made.
#pragma once

#include "Wendril/WendrilExport.h"
#include "ui/Rect.h"

class CWnd;

class WENDRIL_EXPORT CUChildInfo4Dialog {
public:
    CUChildInfo4Dialog() = default;
    virtual ~CUChildInfo4Dialog() = default;

    CWnd* m_pChild = nullptr; // not owned
    CRect m_rect;             // window rectangle in the dialog's client coordinates
};
