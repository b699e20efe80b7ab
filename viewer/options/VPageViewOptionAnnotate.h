// An option page of the viewer (template 6040); its controls wait for the options work.
#pragma once

#include "ui/PropertySheet.h"

class CVPageViewOptionAnnotate : public CPropertyPage {
public:
    static constexpr UINT kTemplateId = 6040;
    CVPageViewOptionAnnotate() : CPropertyPage(kTemplateId) {}
};
