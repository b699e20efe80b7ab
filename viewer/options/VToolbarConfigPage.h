// An option page of the viewer (template 6055); its controls wait for the options work.
#pragma once

#include "base/Module.h"
#include "ui/PropertySheet.h"

class CVToolbarConfigPage : public CPropertyPage {
public:
    static constexpr UINT kTemplateId = 6055;
    CVToolbarConfigPage() : CPropertyPage(kTemplateId) {}

    // A tool dropped from a tool page at the screen point; 0 (nothing to do) until the page's
    // toolbox editing comes.
    int DropTool(int x, int y, HINSTANCE module, UINT toolId)
    {
        (void)x;
        (void)y;
        (void)module;
        (void)toolId;
        return 0;
    }
};
