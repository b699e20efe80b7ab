// The control themes of the utility programs, built from the resources the registration has
// just put into the manager and registered under their ids and kind codes. The order is
// load-bearing: a theme that names another takes it when it is built.
#pragma once

class CEXResMngr;

class CUtilThemeRegistration {
public:
    // Kestrin and Torvel: every builder below in its fixed order. Nothing without a manager.
    static void RegThemeToResMngr(CEXResMngr* resMngr);

    static void RegTheme4ListCtrlToResMngr(CEXResMngr* resMngr);
    static void RegTheme4TabCtrlToResMngr(CEXResMngr* resMngr);
    static void RegTheme4ButtonToResMngr(CEXResMngr* resMngr);
    static void RegTheme4ComboBoxToResMngr(CEXResMngr* resMngr);
    static void RegTheme4StaticToResMngr(CEXResMngr* resMngr);
    static void ResTheme4MSliderCtrlToResMngr(CEXResMngr* resMngr);
    static void RegTheme4DialogToResMngr(CEXResMngr* resMngr);
    static void RegTheme4PropertySheetToResMngr(CEXResMngr* resMngr);
    static void RegTheme4PropertyPageToResMngr(CEXResMngr* resMngr);
    static void RegTheme4ProgressCtrlToResMngr(CEXResMngr* resMngr);
    static void RegTheme4StatusBarToResMngr(CEXResMngr* resMngr);
    static void RegTheme4FrameWndToResMngr(CEXResMngr* resMngr);
    static void RegTheme4EditToResMngr(CEXResMngr* resMngr);

    // Corveth's own seven: its tab controls, the one button, the one combo box and the two
    // frame themes, with the members the full set gives them.
    static void RegCorvethTabCtrlToResMngr(CEXResMngr* resMngr);
    static void RegCorvethButtonToResMngr(CEXResMngr* resMngr);
    static void RegCorvethComboBoxToResMngr(CEXResMngr* resMngr);
    static void RegCorvethFrameWndToResMngr(CEXResMngr* resMngr);
};
