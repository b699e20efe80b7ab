// The about box: the program's icon, name and version, and an OK button.
#pragma once

#include "ui/Dialog.h"

class CAboutDlg : public CDialog {
public:
    CAboutDlg();
};
