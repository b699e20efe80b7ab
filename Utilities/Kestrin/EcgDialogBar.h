// The control bar docked at the top: open, close, the layouts, the user channel choice, gain,
// speed and page, and the button that shows the information bar. The view reads its choices
// each time it draws and hands the paging state back.
#pragma once

#include "Kestrin/EcgIconButton.h"
#include "Kestrin/EcgUserSelectDlg.h"
#include "Kestrin/JqEcgViewSettings.h"
#include "Kestrin/KestrinIds.h"

#include "ui/ComboBox.h"
#include "ui/DialogBar.h"
#include "ui/SliderCtrl.h"
#include "ui/SpinButtonCtrl.h"

class CCmdUI;
class CJqEcgDoc;
class CScrollBar;

class CEcgDialogBar : public CDialogBar {
public:
    CEcgDialogBar();

    BOOL Create(CWnd* parent, UINT templateId, UINT style, UINT id) override;
    // Fills the bar from the document; FALSE for none.
    BOOL SetDocument(CJqEcgDoc* doc);
    // The empty document offers neither close nor print.
    void ResetClosePrint() { m_bClose = m_bPrint = 0; }
    // What the view draws with: the chosen rows mapped to the document's channel numbers.
    JqEcgViewSettings GetViewSettings() const;
    // From the view after each drawing: the page controls follow the paging state.
    void SetPaging(bool paging, int lastPage, int currentPage);

    CJqEcgDoc* m_pDoc = nullptr;
    CEcgUserSelectDlg m_userSelectDlg;

    int m_bRhythmList = 0, m_nGainList = 0, m_nSpeedList = 0, m_bOpen = 1, m_bClose = 0, m_bPrint = 0,
        m_b3Channel = 0, m_b6Channel = 0, m_b12Channel = 0, m_bUserSelect = 0, m_bZoom = 0, m_bInformation = 1,
        m_bSetting = 0, m_bExit = 1, m_bPageSpin = 0, m_bPageSlider = 0;
    int m_bUserLayout = 0;
    int m_nColumns = 1;
    int m_nChannels = 0;
    int m_nUserChannels = 0;
    int m_userChannels[kestrin::kMaxChannels] = {};

    CComboBox m_speedList, m_rhythmList, m_gainList;
    CEcgIconButton m_zoom, m_userSelect, m_print, m_6Channel, m_12Channel, m_3Channel;
    CSpinButtonCtrl m_pageSpin;
    CSliderCtrl m_pageSlider;
    CEcgIconButton m_exit, m_information, m_setting, m_close, m_open;
    CString m_strUnit = L"/ unit";

    // The channel number of each row of the channel-label lists (labelled channels only).
    int RowChannel(int row) const { return row >= 0 && row < m_nLabelRows ? m_rowChannels[row] : -1; }

    afx_msg void OnBnOpen();
    afx_msg void OnBnClose();
    afx_msg void OnBnPrint();
    afx_msg void OnBn3Channel();
    afx_msg void OnBn6Channel();
    afx_msg void OnBn12Channel();
    afx_msg void OnBnUserSelect();
    afx_msg void OnNothing() {}
    afx_msg void OnBnInformation();
    afx_msg void OnBnExit();
    afx_msg void OnListChanged();
    afx_msg void OnHScroll(UINT code, UINT position, CScrollBar* bar);

protected:
    void DoDataExchange(CDataExchange* dx) override;
    void RedrawViews() const;
    void PostFrameCommand(UINT id) const;
    void SetLayout(int columns, int rhythmList);
    void SetupButtons();
    afx_msg void OnUpdateRhythm(CCmdUI* ui) { UpdateFlag(ui, m_bRhythmList); }
    afx_msg void OnUpdateGain(CCmdUI* ui) { UpdateFlag(ui, m_nGainList); }
    afx_msg void OnUpdateSpeed(CCmdUI* ui) { UpdateFlag(ui, m_nSpeedList); }
    afx_msg void OnUpdateOpen(CCmdUI* ui) { UpdateFlag(ui, m_bOpen); }
    afx_msg void OnUpdateClose(CCmdUI* ui) { UpdateFlag(ui, m_bClose); }
    afx_msg void OnUpdatePrint(CCmdUI* ui)
    {
        m_bPrint = m_bClose;
        UpdateFlag(ui, m_bPrint);
    }
    afx_msg void OnUpdate3Channel(CCmdUI* ui) { UpdateFlag(ui, m_b3Channel); }
    afx_msg void OnUpdate6Channel(CCmdUI* ui) { UpdateFlag(ui, m_b6Channel); }
    afx_msg void OnUpdate12Channel(CCmdUI* ui) { UpdateFlag(ui, m_b12Channel); }
    afx_msg void OnUpdateUserSelect(CCmdUI* ui) { UpdateFlag(ui, m_bUserSelect); }
    afx_msg void OnUpdateZoom(CCmdUI* ui) { UpdateFlag(ui, m_bZoom); }
    afx_msg void OnUpdateInformation(CCmdUI* ui) { UpdateFlag(ui, m_bInformation); }
    afx_msg void OnUpdateSetting(CCmdUI* ui) { UpdateFlag(ui, m_bSetting); }
    afx_msg void OnUpdateExit(CCmdUI* ui) { UpdateFlag(ui, m_bExit); }
    afx_msg void OnUpdatePageSpin(CCmdUI* ui) { UpdateFlag(ui, m_bPageSpin); }
    afx_msg void OnUpdatePageSlider(CCmdUI* ui) { UpdateFlag(ui, m_bPageSlider); }
    static void UpdateFlag(CCmdUI* ui, int flag);
    DECLARE_MESSAGE_MAP()

private:
    int m_rowChannels[kestrin::kMaxChannels] = {};
    int m_nLabelRows = 0;
};
