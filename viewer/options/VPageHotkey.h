// An option page of the viewer (template 1099); its controls wait for the options work.
#pragma once

#include "ui/PropertySheet.h"

class CVPageHotkey : public CPropertyPage {
public:
    static constexpr UINT kTemplateId = 1099;
    CVPageHotkey() : CPropertyPage(kTemplateId) {}
};
