// An option page of the viewer (template 6419); its controls wait for the options work.
#pragma once

#include "ui/PropertySheet.h"

class CVViewOptionPageStudyInfo : public CPropertyPage {
public:
    static constexpr UINT kTemplateId = 6419;
    CVViewOptionPageStudyInfo() : CPropertyPage(kTemplateId) {}
};
