// The monitor settings page: on which monitors the viewer shows, where the worklist shows,
// display numbers, auto hide and the taskbar; kept in General/Setting_Monitor for the next start.
#pragma once

#include "Wendril/EXButton.h"
#include "Ylvane/XPropertyPage.h"
#include "viewer/module/HalvexExport.h"
#include "xml/XMLDOMNode.h"

#include <memory>
#include <vector>

class CVViewOptionSettingMonitorWnd;

class HALVEX_EXPORT CVViewOptionSettingMonitor : public CXPropertyPage {
    DECLARE_DYNCREATE(CVViewOptionSettingMonitor)
public:
    static constexpr UINT kTemplateId = 6368;
    static constexpr UINT kFirstShowBox = 6190;
    static constexpr UINT kFirstWorklistBox = 6210;
    // Entries beyond this many have neither picture nor boxes (their ids would meet the next range).
    static constexpr int kMaxEntries = 10;
    static constexpr UINT kTaskbar = 7353, kDisplayNumber = 7354, kAutoHide = 7355, kMerge = 7555, kHint = 7325;
    static constexpr UINT kRestartText = 1115;

    CVViewOptionSettingMonitor();
    ~CVViewOptionSettingMonitor() override;

    BOOL OnInitDialog() override;
    void OnOK() override;

    void InitOption();
    void SaveOption();

    int GetPictureCount() const { return static_cast<int>(m_pictures.size()); }
    CVViewOptionSettingMonitorWnd* GetPicture(int k) const;
    CEXButton* GetShowBox(int k) const;
    CEXButton* GetWorklistBox(int k) const;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    IXMLDOMNodePtr MonitorType(IXMLDOMNodePtr setting) const;
    void AddEntry(int k);
    void ReadByDisplayNumber(const std::vector<IXMLDOMNodePtr>& entries);
    void ReadByPosition(const std::vector<IXMLDOMNodePtr>& entries);
    void ReadTaskbar(IXMLDOMNodePtr setting);
    void ClickShowBox(int k);
    void ClickWorklistBox(int k);
    bool WriteTaskbar(IXMLDOMNodePtr setting);
    void RereadPictures();
    void DestroyEntries();
    void Layout(int width, int height);

    std::vector<std::unique_ptr<CVViewOptionSettingMonitorWnd>> m_pictures;
    std::vector<std::unique_ptr<CEXButton>> m_showBoxes;
    std::vector<std::unique_ptr<CEXButton>> m_worklistBoxes;
    CEXButton m_autoHide;
    CEXButton m_displayNumber;
    CEXButton m_taskbar;
    CEXButton m_merge;
    // One digit per picture: shown as the page read it, against which OK tells of a restart.
    CString m_readShown;
};
