// Dialog data exchange: moves values between a dialog's controls and its members.
#pragma once

#include "base/CString.h"
#include "base/Exception.h"
#include "ui/UiExport.h"
#include "ui/User.h"

class CWnd;

// Raised when a value does not pass validation; the dialog stays open.
class PLATFORM_UI_EXPORT CUserException : public CException {};

class PLATFORM_UI_EXPORT CDataExchange {
public:
    CDataExchange(CWnd* dialog, BOOL saveAndValidate) : m_pDlgWnd(dialog), m_bSaveAndValidate(saveAndValidate) {}
    // The control's window; a missing control is a programming error and raises CUserException.
    HWND PrepareCtrl(int id);
    HWND PrepareEditCtrl(int id) { return PrepareCtrl(id); }
    // Shows the message, gives the last control the focus and abandons the exchange.
    [[noreturn]] void Fail(LPCWSTR message = nullptr);

    CWnd* m_pDlgWnd;
    BOOL m_bSaveAndValidate;
    HWND m_hWndLastControl = nullptr;
};

PLATFORM_UI_EXPORT void DDX_Text(CDataExchange* dx, int id, CString& value);
PLATFORM_UI_EXPORT void DDX_Text(CDataExchange* dx, int id, int& value);
PLATFORM_UI_EXPORT void DDX_Text(CDataExchange* dx, int id, UINT& value);
PLATFORM_UI_EXPORT void DDX_Text(CDataExchange* dx, int id, long& value);
PLATFORM_UI_EXPORT void DDX_Text(CDataExchange* dx, int id, double& value);
PLATFORM_UI_EXPORT void DDX_Text(CDataExchange* dx, int id, float& value);
PLATFORM_UI_EXPORT void DDX_Check(CDataExchange* dx, int id, int& value);
PLATFORM_UI_EXPORT void DDX_Radio(CDataExchange* dx, int id, int& value);
PLATFORM_UI_EXPORT void DDX_LBIndex(CDataExchange* dx, int id, int& index);
PLATFORM_UI_EXPORT void DDX_CBIndex(CDataExchange* dx, int id, int& index);
PLATFORM_UI_EXPORT void DDX_CBString(CDataExchange* dx, int id, CString& value);
PLATFORM_UI_EXPORT void DDX_LBString(CDataExchange* dx, int id, CString& value);
PLATFORM_UI_EXPORT void DDX_Slider(CDataExchange* dx, int id, int& value);
PLATFORM_UI_EXPORT void DDX_Scroll(CDataExchange* dx, int id, int& value);
// Subclasses the control into the object once, on the first exchange.
PLATFORM_UI_EXPORT void DDX_Control(CDataExchange* dx, int id, CWnd& control);
PLATFORM_UI_EXPORT void DDV_MinMaxInt(CDataExchange* dx, int value, int min, int max);
PLATFORM_UI_EXPORT void DDV_MinMaxUInt(CDataExchange* dx, UINT value, UINT min, UINT max);
PLATFORM_UI_EXPORT void DDV_MinMaxDouble(CDataExchange* dx, double value, double min, double max);
PLATFORM_UI_EXPORT void DDV_MaxChars(CDataExchange* dx, const CString& value, int max);
