// The order in which a program's registration builds its control themes. The order is
// load-bearing: a theme that names another (a list's header and scroll bar, a dialog's buttons)
// takes it from the manager when it is built. `registrar` has one builder a control kind.
#pragma once

class CEXResMngr;

namespace wendril {

template <class Registrar>
void RegisterThemesInOrder(Registrar& registrar, CEXResMngr* resMngr)
{
    registrar.RegTheme4ListCtrlToResMngr(resMngr);
    registrar.RegTheme4TabCtrlToResMngr(resMngr);
    registrar.RegTheme4ButtonToResMngr(resMngr);
    registrar.RegTheme4ComboBoxToResMngr(resMngr);
    registrar.RegTheme4StaticToResMngr(resMngr);
    registrar.ResTheme4MSliderCtrlToResMngr(resMngr);
    registrar.RegTheme4DialogToResMngr(resMngr);
    registrar.RegTheme4PropertySheetToResMngr(resMngr);
    registrar.RegTheme4PropertyPageToResMngr(resMngr);
    registrar.RegTheme4ProgressCtrlToResMngr(resMngr);
    registrar.RegTheme4StatusBarToResMngr(resMngr);
    registrar.RegTheme4FrameWndToResMngr(resMngr);
    registrar.RegTheme4EditToResMngr(resMngr);
}

} // namespace wendril
