// The about box of the EKG viewer.
#pragma once

#include "ui/Dialog.h"

class CAboutDlg : public CDialog {
public:
    CAboutDlg();
};
