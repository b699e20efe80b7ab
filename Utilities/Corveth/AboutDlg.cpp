/*
 * Ties the dialog to the IDD_ABOUTBOX template, which RegisterCorvethResources registers.
 */
#include "Corveth/AboutDlg.h"

#include "Corveth/CorvethIds.h"

CAboutDlg::CAboutDlg() : CDialog(corveth::IDD_ABOUTBOX) {}
