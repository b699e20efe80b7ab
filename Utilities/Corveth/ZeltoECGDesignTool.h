// The band at the bottom of the report area that picks the report's design (a stock design
// or a custom design file), the paper speed and the limb and chest gains. Every choice goes
// at once into the screen's display settings and onto its report control.
#pragma once

#include "Wendril/EXButton.h"
#include "Wendril/EXButtonTheme.h"
#include "Wendril/EXComboBox.h"
#include "Wendril/EXComboBoxTheme.h"
#include "Wendril/RFont.h"
#include "Wendril/RFontSet.h"

#include "base/CString.h"
#include "ui/Wnd.h"

#include <array>

class VyxRECtrl;
class VyxRECtrlOption;
class ZeltoECGScreen;
struct __VYX_RE_DISPLAY_INFO;

class ZeltoECGDesignTool : public CWnd {
public:
    static constexpr int kHeight = 30;
    enum : UINT { IDC_DESIGN = 1023, IDC_SPEED = 1024, IDC_LIMB_GAIN = 1025, IDC_CHEST_GAIN = 1026,
                  IDC_CUSTOM = 1027, IDC_IMPORT = 1028 };

    BOOL Create(CWnd* parent, UINT id);
    // After the screen has read its settings.
    void Initialize();
    void PlaceInRect(const CRect& rect);

    // Where custom design files live: ECGDesign in the user's data folder.
    static CString DefaultDesignFolder();
    const CString& GetDesignFolder() const { return m_strDesignFolder; }
    // For tests: the folder to list and import into.
    void SetDesignFolder(const CString& folder) { m_strDesignFolder = folder; }
    int GetLastStockDesign() const { return m_nLastStockDesign; }
    CEXComboBox& GetDesignList() { return m_cboDesign; }
    CEXComboBox& GetSpeedList() { return m_cboSpeed; }
    CEXComboBox& GetLimbGainList() { return m_cboLimbGain; }
    CEXComboBox& GetChestGainList() { return m_cboChestGain; }
    CEXButton& GetCustomBox() { return m_btnCustom; }
    CEXButton& GetImportButton() { return m_btnImport; }

protected:
    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    afx_msg void OnSelchangeDesign();
    afx_msg void OnSelchangeSpeed();
    afx_msg void OnSelchangeLimbGain();
    afx_msg void OnSelchangeChestGain();
    afx_msg void OnClickedCustom();
    afx_msg void OnClickedImport();
    DECLARE_MESSAGE_MAP()

private:
    ZeltoECGScreen* Screen() const;
    VyxRECtrlOption* Option() const;
    void FillDesignList();
    // Stock designs into the list and onto the control.
    void FillStockDesigns(VyxRECtrlOption& option);
    // The settings' speed and gains into the display information, then applied.
    void SpeedOrGainChosen();
    void Apply();
    // Gives the controls the band's own copies of the shared list and button themes.
    void TakeThemes(ITheme* list, ITheme* button);

    // The shared themes draw dark text that reads as disabled on the band's faces: the copies
    // draw the enabled states light, a disabled control keeps the theme's dim text. Declared
    // before the controls, which keep pointers to them.
    CEXComboBoxTheme m_listTheme;
    CEXButtonTheme m_buttonTheme;
    std::array<CRFontSet, 3> m_bandFontSets;  // the lists', the push buttons', the check boxes'
    std::array<CRFont, 3 * CRFontSet::STATE_COUNT> m_bandFonts;
    CEXComboBox m_cboDesign;
    CEXComboBox m_cboSpeed;
    CEXComboBox m_cboLimbGain;
    CEXComboBox m_cboChestGain;
    CEXButton m_btnImport;
    CEXButton m_btnCustom;
    int m_nLastStockDesign = 3;
    int m_bCustom = 0;
    CString m_strDesignFolder;
};
