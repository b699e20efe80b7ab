// The place of the outside document-viewer control for PDF documents. The viewer opens PDF
// documents in the program the desktop associates with them, so no such control is ever made:
// the window stands empty where the control would stand.
#pragma once

#include "api/host/CorbantExport.h"
#include "ui/Wnd.h"

class CORBANT_EXPORT CDPViewerCtrl : public CWnd {
    DECLARE_DYNCREATE(CDPViewerCtrl)
public:
    // The class id the outside control is known by.
    static constexpr wchar_t kClassId[] = L"{3AC8E67E-7080-47A0-83DD-66A57CED12E9}";

    CDPViewerCtrl() = default;
    using CWnd::Create;
    // A plain child window in the control's place; no outside component is loaded.
    BOOL Create(LPCWSTR windowName, DWORD style, const RECT& rect, CWnd* parent, UINT id);
};
