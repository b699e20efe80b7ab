// The preview of a cell layout: the grid of rows by columns, redrawn when either changes.
#pragma once

#include "api/host/CorbantExport.h"
#include "ui/Rect.h"
#include "ui/Wnd.h"

class CDC;

class CORBANT_EXPORT CVWndConfigLayout : public CWnd {
public:
    BOOL Create(const RECT& rect, CWnd* parent, UINT id);
    void SetLayout(int rows, int columns);
    int Rows() const { return m_nRows; }
    int Columns() const { return m_nColumns; }
    // The preview of rows x columns in the client rectangle of a device context.
    static void Draw(CDC& dc, const CRect& client, int rows, int columns);

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void Paint();

    int m_nRows = 1;
    int m_nColumns = 1;
};
