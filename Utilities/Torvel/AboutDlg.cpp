/*
 * Builds the about box from its dialog resource, adding no behaviour.
 */
#include "Torvel/AboutDlg.h"

#include "Torvel/TorvelIds.h"

CAboutDlg::CAboutDlg() : CDialog(torvel::IDD_ABOUTBOX) {}
