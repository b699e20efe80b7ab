// The physical size of a monitor's screen in millimetres and the number of the monitor it
// belongs to, as the monitor options enter them for true-size images.
#pragma once

#include "Wendril/EXDialog.h"
#include "viewer/module/HalvexExport.h"

class HALVEX_EXPORT CVDlgMonitorInfo : public CEXDialog {
public:
    static constexpr UINT kTemplateId = 6490;
    static constexpr UINT kWidthEdit = 7545;
    static constexpr UINT kHeightEdit = 7543;
    static constexpr UINT kMonitorNumber = 7546;

    CVDlgMonitorInfo(int monitorIndex, CWnd* parent = nullptr);

    BOOL OnInitDialog() override;

    // Read after OK: the zero-based entry of the monitor number, the size in millimetres.
    int m_nMonitorNumber = 0;
    UINT m_nWidth = 0;
    UINT m_nHeight = 0;

protected:
    void DoDataExchange(CDataExchange* dx) override;

private:
    // The monitor frame at the centre of the indexed monitor: its number and physical size.
    bool ReadFrame(int& count);

    int m_nMonitorIndex;
};
