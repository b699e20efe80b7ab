// An option page of the viewer (template 6318); its controls wait for the options work.
#pragma once

#include "ui/PropertySheet.h"

class CVViewOptionDLayoutSetting : public CPropertyPage {
public:
    static constexpr UINT kTemplateId = 6318;
    CVViewOptionDLayoutSetting() : CPropertyPage(kTemplateId) {}
};
