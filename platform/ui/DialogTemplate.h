// Dialog templates written in code: the dialog's caption, style, size and font, and its
// controls with ids, kinds, texts, rectangles in dialog units and styles. The helpers add the
// default styles the resource compiler gives each control statement.
#pragma once

#include "ui/UiExport.h"
#include "ui/User.h"

#include <string>
#include <vector>

struct PLATFORM_UI_EXPORT DialogItem {
    std::wstring className;
    int id = 0;
    std::wstring text;
    short x = 0, y = 0, cx = 0, cy = 0;  // dialog units
    DWORD style = 0;
    DWORD exStyle = 0;
};

class PLATFORM_UI_EXPORT CDialogTemplate {
public:
    CDialogTemplate() = default;
    CDialogTemplate(LPCWSTR caption, DWORD style, short x, short y, short cx, short cy,
                    LPCWSTR fontFace = L"MS Shell Dlg", WORD pointSize = 8, DWORD exStyle = 0);

    // Any control: class name, style as given (WS_CHILD is always added).
    CDialogTemplate& Control(LPCWSTR text, int id, LPCWSTR className, DWORD style, short x, short y, short cx,
                             short cy, DWORD exStyle = 0);
    CDialogTemplate& PushButton(LPCWSTR text, int id, short x, short y, short cx, short cy, DWORD style = 0);
    CDialogTemplate& DefPushButton(LPCWSTR text, int id, short x, short y, short cx, short cy, DWORD style = 0);
    CDialogTemplate& CheckBox(LPCWSTR text, int id, short x, short y, short cx, short cy, DWORD style = 0);
    CDialogTemplate& AutoCheckBox(LPCWSTR text, int id, short x, short y, short cx, short cy, DWORD style = 0);
    CDialogTemplate& RadioButton(LPCWSTR text, int id, short x, short y, short cx, short cy, DWORD style = 0);
    CDialogTemplate& AutoRadioButton(LPCWSTR text, int id, short x, short y, short cx, short cy, DWORD style = 0);
    CDialogTemplate& GroupBox(LPCWSTR text, int id, short x, short y, short cx, short cy, DWORD style = 0);
    CDialogTemplate& LText(LPCWSTR text, int id, short x, short y, short cx, short cy, DWORD style = 0);
    CDialogTemplate& CText(LPCWSTR text, int id, short x, short y, short cx, short cy, DWORD style = 0);
    CDialogTemplate& RText(LPCWSTR text, int id, short x, short y, short cx, short cy, DWORD style = 0);
    CDialogTemplate& EditText(int id, short x, short y, short cx, short cy, DWORD style = 0);
    CDialogTemplate& ListBox(int id, short x, short y, short cx, short cy, DWORD style = 0);
    CDialogTemplate& ComboBox(int id, short x, short y, short cx, short cy, DWORD style = 0);
    CDialogTemplate& ScrollBar(int id, short x, short y, short cx, short cy, DWORD style = 0);

    const std::wstring& Caption() const { return m_caption; }
    DWORD Style() const { return m_style; }
    DWORD ExStyle() const { return m_exStyle; }
    short X() const { return m_x; }
    short Y() const { return m_y; }
    short Width() const { return m_cx; }
    short Height() const { return m_cy; }
    const std::wstring& FontFace() const { return m_font; }
    WORD PointSize() const { return m_pointSize; }
    const std::vector<DialogItem>& Items() const { return m_items; }

private:
    std::wstring m_caption;
    DWORD m_style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    DWORD m_exStyle = 0;
    short m_x = 0, m_y = 0, m_cx = 0, m_cy = 0;
    std::wstring m_font = L"MS Shell Dlg";
    WORD m_pointSize = 8;
    std::vector<DialogItem> m_items;
};

// The program's dialog resources: templates registered under a numeric id or a name.
PLATFORM_UI_EXPORT void AfxRegisterDialogTemplate(UINT id, const CDialogTemplate& t);
PLATFORM_UI_EXPORT void AfxRegisterDialogTemplate(LPCWSTR name, const CDialogTemplate& t);
// The template registered for a MAKEINTRESOURCE id or a name; null when none.
PLATFORM_UI_EXPORT const CDialogTemplate* AfxFindDialogTemplate(LPCWSTR name);
