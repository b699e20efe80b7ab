// An option page of the viewer (template 6368); its controls wait for the options work.
#pragma once

#include "ui/PropertySheet.h"

class CVViewOptionSettingMonitor : public CPropertyPage {
public:
    static constexpr UINT kTemplateId = 6368;
    CVViewOptionSettingMonitor() : CPropertyPage(kTemplateId) {}
};
