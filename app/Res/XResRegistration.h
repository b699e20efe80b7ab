// The main program's registration of colours, fonts, font sets, images, grips and themes in
// its resource managers, one manager per range of monitor ratio, each with its own bitmap
// module and zoom.
#pragma once

#include "Res/PelidorResExport.h"
#include "base/CString.h"

class CEXResMngr;

class PELIDORRES_EXPORT CXResRegistration {
public:
    using GlobalObjectFunction = void* (*)(UINT id);

    // The host's global-object lookup and the program folder (system information key 10000).
    CXResRegistration(GlobalObjectFunction lookup, const CString& programFolder);

    // Fills the manager of that global-object id; 0 when the manager or the program folder
    // is missing.
    int InitResMngr(UINT managerId, const CString& moduleFile, float zoom);

    // Each 1, or 0 for a null manager.
    int RegColorToResMngr(CEXResMngr* resMngr);
    int RegFontToResMngr(CEXResMngr* resMngr);
    int RegImageToResMngr(CEXResMngr* resMngr);
    int RegImageMapToResMngr(CEXResMngr* resMngr);
    int RegGripToResMngr(CEXResMngr* resMngr);
    int RegThemeToResMngr(CEXResMngr* resMngr);

    int RegTheme4ListCtrlToResMngr(CEXResMngr* resMngr);
    int RegTheme4TabCtrlToResMngr(CEXResMngr* resMngr);
    int RegTheme4ButtonToResMngr(CEXResMngr* resMngr);
    int RegTheme4ComboBoxToResMngr(CEXResMngr* resMngr);
    int RegTheme4StaticToResMngr(CEXResMngr* resMngr);
    int ResTheme4MSliderCtrlToResMngr(CEXResMngr* resMngr);
    int RegTheme4DialogToResMngr(CEXResMngr* resMngr);
    int RegTheme4PropertySheetToResMngr(CEXResMngr* resMngr);
    int RegTheme4PropertyPageToResMngr(CEXResMngr* resMngr);
    int RegTheme4ProgressCtrlToResMngr(CEXResMngr* resMngr);
    int RegTheme4StatusBarToResMngr(CEXResMngr* resMngr);
    int RegTheme4FrameWndToResMngr(CEXResMngr* resMngr);
    int RegTheme4EditToResMngr(CEXResMngr* resMngr);

private:
    GlobalObjectFunction m_lookup;
    CString m_strProgramFolder;
};
