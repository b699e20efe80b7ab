// An option page of the viewer (template 6055); its controls wait for the options work.
#pragma once

#include "ui/PropertySheet.h"

class CVToolbarConfigPage : public CPropertyPage {
public:
    static constexpr UINT kTemplateId = 6055;
    CVToolbarConfigPage() : CPropertyPage(kTemplateId) {}
};
