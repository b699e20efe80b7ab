// One child window of a themed dialog and where it stood when the record was made. The record
// keeps the child's handle: an object the framework lends for a handle may be gone by the time
// the record is read.
#pragma once

#include "Wendril/WendrilExport.h"
#include "base/Types.h"
#include "ui/Rect.h"
#include "ui/WinDef.h"

class WENDRIL_EXPORT CUChildInfo4Dialog {
public:
    CUChildInfo4Dialog() = default;
    virtual ~CUChildInfo4Dialog() = default;

    HWND  m_hChild = nullptr;
    CRect m_rect; // window rectangle in the dialog's client coordinates
};
