// A vertical scroll bar beside a view: its range and position mirror the view's scroll
// parameters (11051 positions, 11050 the position), and moving it writes the position back.
#pragma once

#include "api/host/CorbantExport.h"
#include "ui/Wnd.h"

class CVView;

class CORBANT_EXPORT CVWndScrollBarControl : public CWnd {
public:
    CVWndScrollBarControl(CVView* view, int parameterIndex);
    ~CVWndScrollBarControl() override = default;

    void ResetScrollBar();
    void UpdateScrollBar();
    // The position the scroll code moves to (-1 for codes that do nothing), written when it lies
    // within the count.
    void OnVScroll(int code);
    int GetPosition() const { return m_position; }
    int GetCount() const { return m_count; }
    // The page for a count: 1 / (count - 1), and 1 for a count of 1 or less.
    static int PageOf(int count);

protected:
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

private:
    bool ReadParam(unsigned int id, int& value) const;

    CVView* m_view = nullptr;
    int m_parameterIndex = 0;
    int m_position = 0;
    int m_count = 0;
};
