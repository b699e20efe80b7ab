// The themed column header of the list views: paints every column from its theme, with the
// column's caption, a sort mark on one column, and check-box and filter marks.
#pragma once

#include "Wendril/WendrilExport.h"
#include "ui/HeaderCtrl.h"
#include "ui/Rect.h"

class CEXHeaderCtrlTheme;
class CRImage;
class ITheme;

class WENDRIL_EXPORT CEXHeaderCtrl : public CHeaderCtrl {
    DECLARE_DYNAMIC(CEXHeaderCtrl)
public:
    enum { SORT_NONE = 1, SORT_FIRST = 2, SORT_SECOND = 3 };

    CEXHeaderCtrl();
    ~CEXHeaderCtrl() override;

    void SetTheme(CEXHeaderCtrlTheme* theme);
    void SetTheme(ITheme* theme);
    CEXHeaderCtrlTheme* GetTheme() const { return m_pTheme; }
    void SetSortIcon(CRImage* image) { m_pSortImage = image; }
    int SetSortMark(int column, UINT mark, BOOL redraw);
    int GetSortMark(int& column, UINT& mark) const;

    // A check box on a column: 2 not every row checked (or none), 3 every row checked,
    // 4 every row checked with fewer than two rows; any other state shows none.
    int SetCheckBox(int column, UINT state, BOOL redraw);
    int GetCheckBox(int& column, UINT& state) const;
    // A filter mark 1 to 4 beside the sort mark of a column; another mark shows none.
    int SetFilterMark(int column, UINT mark, BOOL redraw);
    int GetFilterMark(int& column, UINT& mark) const;
    void DeleteFilterMark();
    // The width a column needs to show a caption whole in this header's font, between its margins.
    int GetCaptionWidth(const CString& caption);

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    void Init();
    int GetColIndexUnderPt(CPoint point) const;
    int GetColState(int column) const;
    void DrawSortMark(CDC* dc, CRect& rect, int column);
    void DrawItem(CDC* dc, CRect rect, int column);
    void DrawHeaderCtrl(CDC* dc);
    void DrawHeaderCtrl();

private:
    COLORREF MarkColor(int state) const;
    void DrawCheckBox(CDC* dc, CRect& rect, int column, int state) const;
    void DrawFilterMark(CDC* dc, CRect& rect, int column, int state) const;
    void Repaint(BOOL redraw);

    CEXHeaderCtrlTheme* m_pTheme = nullptr;
    CRImage* m_pSortImage = nullptr;
    int m_nSortCol = -1;
    UINT m_nSortMark = SORT_NONE;
    int m_nMouseCol = -1;
    int m_bButtonPressed = 0;
    int m_nCheckBoxCol = -1;
    UINT m_nCheckBoxState = 0;
    int m_nFilterCol = -1;
    UINT m_nFilterMark = 0;
};
