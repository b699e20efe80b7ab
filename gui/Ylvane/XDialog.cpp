#include "Ylvane/XDialog.h"

IMPLEMENT_DYNCREATE(CXDialog, CEXDialog)

CXDialog::CXDialog() = default;

CXDialog::CXDialog(LPCWSTR templateName, CWnd* parent) : CEXDialog(templateName, parent) {}

CXDialog::CXDialog(UINT templateId, CWnd* parent) : CEXDialog(templateId, parent) {}

CXDialog::~CXDialog() = default;
