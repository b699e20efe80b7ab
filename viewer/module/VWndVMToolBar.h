// The toolbar strip of a virtual monitor, one per block of its panes: the study and series
// entries of the shown data, the sequence list, the preset part and the active look. Only the
// state the monitor drives is kept; the strip paints in its active or inactive colour.
#pragma once

#include "base/CString.h"
#include "ui/Wnd.h"
#include "viewer/module/HalvexExport.h"

class CVVirtualMonitor;

class HALVEX_EXPORT CVWndVMToolBar : public CWnd {
public:
    static constexpr COLORREF kActiveColour = RGB(38, 64, 112);
    static constexpr COLORREF kInactiveColour = RGB(52, 58, 70);

    explicit CVWndVMToolBar(CVVirtualMonitor* monitor);
    ~CVWndVMToolBar() override;

    // A child window "VMTool" (id 101 by the monitor's call).
    BOOL Create(LPCWSTR name, DWORD style, const RECT& rect, CWnd* parent, UINT id);

    // Bit value 1 rebuilds the exam entries, 4 refreshes the study entry from the shown study.
    void Update(int flags);
    // Study and series entries from the monitor's keys; bit value 1 of the code also rebuilds
    // the exam entries.
    void UpdateStudyItem(int code, CString studyUID, CString seriesKey);
    void ClearStudyText() { m_strStudyText.Empty(); }
    void FillSequenceList(CString sequenceUID);
    void StepSeriesBox(int forward);
    void StepSeriesList(int forward);
    void ClosePopupsOutside(int x, int y);
    void SetActiveTheme(int active);
    // Shows or hides the preset part by the layout parameter's flag, then repaints.
    void UpdateOptionalPart();
    CString GetText() const { return m_strText; }

    CVVirtualMonitor* GetMonitor() const { return m_pMonitor; }
    int IsActiveTheme() const { return m_bActive; }
    int IsOptionalPartShown() const { return m_bOptionalPart; }
    CString GetStudyText() const { return m_strStudyText; }
    CString GetSeriesText() const { return m_strSeriesText; }
    CString GetSequence() const { return m_strSequence; }
    int GetExamRebuilds() const { return m_nExamRebuilds; }
    int GetSeriesStep() const { return m_nSeriesStep; }

protected:
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* dc) { (void)dc; return TRUE; }
    DECLARE_MESSAGE_MAP()

private:
    CVVirtualMonitor* m_pMonitor;
    CString m_strText;
    CString m_strStudyText;
    CString m_strSeriesText;
    CString m_strSequence;
    int m_bActive = 0;
    int m_bOptionalPart = 1;
    int m_nExamRebuilds = 0;
    int m_nSeriesStep = 0;
};
