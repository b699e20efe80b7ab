// An option page of the viewer (template 6352); its controls wait for the options work.
#pragma once

#include "ui/PropertySheet.h"

class CVLoadOptionPage : public CPropertyPage {
public:
    static constexpr UINT kTemplateId = 6352;
    CVLoadOptionPage() : CPropertyPage(kTemplateId) {}
};
