// The popup laid exactly over a clickable text of a view: a text field in the text's place and,
// below it, a list of choices or a percentage bar. It holds the mouse until it closes; after OK
// the caller reads the chosen text or percentage.
#pragma once

#include "api/host/CorbantExport.h"
#include "base/CString.h"
#include "ui/Brush.h"
#include "ui/Dialog.h"
#include "ui/Edit.h"
#include "ui/Font.h"
#include "ui/Rect.h"

#include <vector>

class CORBANT_EXPORT CVDlgUITextControlBkgnd : public CDialog {
public:
    static constexpr UINT kTemplateId = 1086;
    static constexpr UINT kTextField = 17005;
    enum Kind : int { kEditableList = 101, kReadOnlyList = 102, kPercentBar = 103 };

    CVDlgUITextControlBkgnd(CWnd* owner, int kind, int fontHeight, const CString& text);
    CVDlgUITextControlBkgnd(CWnd* owner, int kind, int fontHeight, int value);
    ~CVDlgUITextControlBkgnd() override;

    // Where the text lies in the owner's client area.
    void SetPosition(const RECT& rect) { m_position = rect; }
    // An item for every entry that is not null, in order.
    void AddStrings(const std::vector<const wchar_t*>& texts);
    CString GetSelectedString() const { return m_result; }
    // base + trunc(bar position / bar width x (100 - base)), within base ... 100.
    int GetPercentValue() const;

    int GetHighlight() const { return m_highlight; }
    int GetBarPosition() const { return m_barPosition; }
    int GetItemCount() const { return static_cast<int>(m_items.size()); }
    // The list or bar below the text field, in the popup's client coordinates.
    CRect GetArea() const { return m_area; }
    // Item index's row in the popup's client coordinates.
    CRect GetItemRect(int index) const;

    INT_PTR DoModal() override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    struct Item {
        CString text;
        int index = 0;
        CRect rect; // in the area's coordinates
    };

    bool IsList() const { return m_kind == kEditableList || m_kind == kReadOnlyList; }
    int ItemAt(CPoint point) const;
    void Highlight(int index);
    void MoveBar(int x);
    void OnMouse(UINT message, UINT flags, CPoint point);
    void Paint();
    void PaintArea(CDC& dc);
    void WidenForText();
    void LayoutItems();

    CWnd* m_owner;
    int m_kind;
    int m_fontHeight;
    CString m_result;
    int m_base = 0;
    std::vector<Item> m_items;
    int m_highlight = -1;
    int m_barPosition = -1;
    int m_lineHeight = 0;
    CRect m_position;
    CRect m_baseRect;
    CRect m_area;
    CEdit m_edit;
    CFont m_font;
    CBrush m_black;
};
