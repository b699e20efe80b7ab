// The options page of images copied to the clipboard: scaled by a percentage or brought to a
// width in pixels, and optionally made grey; kept in the configuration's Clipboard_Setting.
#pragma once

#include "Wendril/EXComboBox.h"
#include "Ylvane/XPropertyPage.h"
#include "viewer/module/HalvexExport.h"

class HALVEX_EXPORT CVClipboardOptionPage : public CXPropertyPage {
    DECLARE_DYNCREATE(CVClipboardOptionPage)
public:
    static constexpr UINT kTemplateId = 6396;
    static constexpr UINT kImageTypeList = 7326;
    static constexpr UINT kGrayscale = 7327;
    static constexpr UINT kByRatio = 7328;
    static constexpr UINT kBySize = 7329;
    static constexpr UINT kRatioEdit = 7330;
    static constexpr UINT kSizeEdit = 7331;

    CVClipboardOptionPage();
    explicit CVClipboardOptionPage(int);

    BOOL OnInitDialog() override;
    void OnOK() override;

    int m_nResizeMode = 0; // 0 by ratio, 1 by size
    int m_bGrayscale = 0;
    int m_nRatio = 100;
    int m_nSize = 800;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    void ReadStored();
    void EnableEdits(int mode);

    CEXComboBox m_imageTypes;
    float m_ratio = 1.0F;
};
