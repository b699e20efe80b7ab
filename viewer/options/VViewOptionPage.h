// An option page of the viewer (template 1100); its controls wait for the options work.
#pragma once

#include "ui/PropertySheet.h"

class CVViewOptionPage : public CPropertyPage {
public:
    static constexpr UINT kTemplateId = 1100;
    CVViewOptionPage() : CPropertyPage(kTemplateId) {}
};
