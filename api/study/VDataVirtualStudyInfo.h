// The record of a case: a study that gathers the images of a server's teaching case (type 2)
// or of a local folder (type 4). This form fills the study attributes of the case; its
// gathering series comes with the case work.
#pragma once

#include "api/framework/CorbantExport.h"
#include "api/study/VDataStudyInfo.h"

class CORBANT_EXPORT CVDataVirtualStudyInfo : public CVDataStudyInfo {
public:
    // From the fcase element (a null node keeps the defaults) and the construction type.
    CVDataVirtualStudyInfo(IXMLDOMNodePtr caseNode, int openType);
    ~CVDataVirtualStudyInfo() override;
};
