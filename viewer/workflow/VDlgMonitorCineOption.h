// The "Monitor Cine Setting" dialog: the play speed of the cine over a whole monitor, where its
// controller sits, the defaults the controller starts with and back-and-forth play; and the
// reading and writing of these options in the viewer configuration.
#pragma once

#include "Wendril/EXComboBox.h"
#include "Wendril/EXDialog.h"
#include "Wendril/EXEdit.h"
#include "viewer/module/HalvexExport.h"

struct _MONITOR_CINE_OPTION {
    int playSpeed = 20;       // frames per second
    int controlPosition = 0;  // the entry of the "Controller position" list
    bool selectAll = true;
    bool syncImageNumber = false;
    bool yoyoPlay = false;
};

class HALVEX_EXPORT CVDlgMonitorCineOption : public CEXDialog {
public:
    static constexpr UINT kTemplateId = 6535;
    static constexpr UINT kSpeedEdit = 7554;
    static constexpr UINT kPositionList = 7588;
    static constexpr UINT kSelectAllBox = 7589;
    static constexpr UINT kSyncBox = 7590;
    static constexpr UINT kYoyoBox = 7591;

    CVDlgMonitorCineOption(const _MONITOR_CINE_OPTION& option, CWnd* parent = nullptr);

    // The edited copy; the caller reads it back after OK.
    const _MONITOR_CINE_OPTION& GetOption() const { return m_option; }

    // 1 when the configuration holds the options (the record then filled), else 0 and the
    // record unchanged.
    static int LoadOption(_MONITOR_CINE_OPTION& option);
    // False when the configuration has no General section.
    static bool SaveOption(const _MONITOR_CINE_OPTION& option);

    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    _MONITOR_CINE_OPTION m_option;
    CEXEdit m_speed;
    CEXComboBox m_positions;
};
