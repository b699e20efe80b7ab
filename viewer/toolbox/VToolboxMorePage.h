// One page of the more-tools dialog: every tool of a tool group as a button in rows of a
// given length, scrolled page by page. In command mode a click ends the dialog and runs the
// tool; otherwise, with dragging allowed, a button is dragged and dropped on the owner page.
#pragma once

#include "base/Module.h"
#include "ui/Dialog.h"
#include "ui/ImageList.h"
#include "viewer/module/HalvexExport.h"

#include <memory>

class CXButtonGroup;
class CXTooltipWnd;

class HALVEX_EXPORT CVToolboxMorePage : public CDialog {
public:
    static constexpr UINT kTemplate = 1001;

    CVToolboxMorePage(int zoomPercent, int commandMode, CWnd* parent);
    ~CVToolboxMorePage() override;

    BOOL CreatePage(CWnd* tabControl);
    // 1, also when the tool has no button information and nothing was added.
    int AddButton(HINSTANCE module, UINT toolId);
    int CheckRadioTool(HINSTANCE module, UINT toolId);
    int EnableTool(HINSTANCE module, UINT toolId, int enable);
    void RecalcLayout();
    void ScrollToPage(int page);

    void SetColumns(int columns) { m_columns = columns; }
    int GetColumns() const { return m_columns; }
    void SetDragEnabled(int enabled) { m_dragEnabled = enabled; }
    int GetRows() const { return m_rows; }
    int GetVisibleRows() const { return m_visibleRows; }
    int GetScrollMaximum() const { return m_scrollMax; }
    int GetButtonCount() const;
    CWnd* GetButton(int index) const;
    BOOL PreTranslateMessage(MSG* msg) override;

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg void OnDestroy();
    afx_msg void OnClose();
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnVScroll(UINT code, UINT position, CScrollBar* bar);
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    DECLARE_MESSAGE_MAP()

private:
    void PlaceFromRow(int firstRow);
    bool PrepareDragImage(int index);
    bool HandleDragMessage(MSG* msg);
    void DropPressedTool(CPoint point);

    std::unique_ptr<CXButtonGroup> m_buttons;
    std::unique_ptr<CXTooltipWnd> m_tooltip;
    int m_zoomPercent;
    int m_pressed = -1;
    CImageList m_images;
    bool m_dragging = false;
    int m_mouseDown = 0;
    int m_commandMode;
    int m_columns = 10;
    int m_dragEnabled = 0;
    int m_rows = 0;
    int m_visibleRows = 0;
    int m_scrollMax = 0;
};
