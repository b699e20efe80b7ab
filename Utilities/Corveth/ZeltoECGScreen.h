// The working area of the EKG viewer: the thumbnail strip on the left and a tab strip with
// one tab per shown record, holding the report control (the current tab's report) and the
// design band. It carries out the view's private messages: loading the record list,
// opening MFER files, closing one or every record, showing a chosen thumbnail's record.
#pragma once

#include "Corveth/ZeltoECGDesignTool.h"
#include "Corveth/ZeltoECGThumbnail.h"

#include "ecg/VyxECGTypes.h"
#include "ecg/VyxRECtrl.h"
#include "ecg/VyxRECtrlOption.h"

#include "Wendril/EXTabCtrl.h"

#include "ui/Wnd.h"

struct tagECG_RECORD;

class ZeltoECGScreen : public CWnd {
public:
    static constexpr int kStripWidth = 120;
    static constexpr int kFrameInset = 5;

    ZeltoECGScreen();
    ~ZeltoECGScreen() override;

    BOOL Create(CWnd* parent, UINT id);
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    // Loads every record of the program's list; the number gone through.
    int LoadAll();
    // Converts, opens, pictures and adds a tab for the record; with more set the showing
    // and the layout wait for the last record of the run.
    void LoadRecord(tagECG_RECORD* record, int more);
    void OpenFiles();
    void CloseCurrent();
    void CloseAll();
    void ShowCurrent();
    // Every other record of the list joins the report as a compared report.
    void AddCompares();
    void SelectThumbnailRecord();
    // One tool of the tool column on the report control; other codes do nothing.
    void RunTool(int code);
    int IsCompareOn() const { return m_bCompare; }
    // What the design band works on.
    VyxRECtrlOption& GetOption() { return m_option; }
    __VYX_RE_DISPLAY_INFO& GetDisplayInfo() { return m_info; }
    VyxRECtrl& GetReportCtrl() { return m_ctrl; }
    ZeltoECGDesignTool& GetDesignTool() { return m_designTool; }
    void RecalcLayout();
    void SaveSettings();

    CString GetTabText(int position) const;
    // The tab that shows the record; -1 when none does.
    int FindTab(const tagECG_RECORD* record) const;
    tagECG_RECORD* RecordOfTab(int position) const;

    // Where the settings are read from: the user's configuration folder, else beside the
    // program; they are written to the former.
    static CString SettingsReadPath();
    static CString SettingsWritePath();

protected:
    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg void OnDestroy();
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnSelchangeTab(NMHDR* header, LRESULT* result);
    DECLARE_MESSAGE_MAP()

private:
    void SelectionChanged();
    // Whether a tab already shows a record of that MFER file.
    bool IsShown(const tagECG_RECORD& record) const;
    // A picture path in the strip's folder that no other picture of this copy has.
    CString ClaimPicturePath(const CString& title);

    VyxRECtrlOption m_option;
    VyxRECtrl m_ctrl;
    __VYX_RE_DISPLAY_INFO m_info;
    ZeltoECGThumbnail m_thumbnail;
    ZeltoECGDesignTool m_designTool;
    CEXTabCtrl m_tab;
    int m_bCompare = 0;
    CRect m_rcReport;
};
