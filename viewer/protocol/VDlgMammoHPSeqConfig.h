// The mammography sequence configuration dialog: its sequence editing comes with the
// mammography work; until then a tool dropped on it from a tool page is not taken.
#pragma once

#include "base/Module.h"
#include "ui/Dialog.h"
#include "viewer/module/HalvexExport.h"

class HALVEX_EXPORT CVDlgMammoHPSeqConfig : public CDialog {
public:
    explicit CVDlgMammoHPSeqConfig(UINT templateId = 0, CWnd* parent = nullptr) : CDialog(templateId, parent) {}

    // 0: nothing to do.
    int DropButton(int x, int y, HINSTANCE module, UINT toolId)
    {
        (void)x;
        (void)y;
        (void)module;
        (void)toolId;
        return 0;
    }
};
