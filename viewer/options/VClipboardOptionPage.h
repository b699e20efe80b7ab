// An option page of the viewer (template 6396); its controls wait for the options work.
#pragma once

#include "ui/PropertySheet.h"

class CVClipboardOptionPage : public CPropertyPage {
public:
    static constexpr UINT kTemplateId = 6396;
    explicit CVClipboardOptionPage(int = 0) : CPropertyPage(kTemplateId) {}
};
