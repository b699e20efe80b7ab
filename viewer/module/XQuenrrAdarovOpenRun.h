// What one open operation of the viewer module carries through its steps: the open answer,
// the record through which the data manager reads it, the study current before, the elapsed
// time and the new study records.
#pragma once

#include "api/framework/XEvalTime.h"
#include "api/host/WorklistMsg.h"
#include "viewer/module/XQuenrrAdarov.h"
#include "xml/XMLDOMDocument.h"
#include "xml/XMLDOMNode.h"

#include <vector>

class CVDataStudyInfo;

struct CXQuenrrAdarov::OpenRun {
    // The module message record's request document is the open answer; the data manager
    // reads it as a worklist message's answer, with the sender as its context.
    IXMLDOMNodePtr request;
    _WORKLIST_MSG message;
    CVDataStudyInfo* previous = nullptr;
    CXEvalTime timer;
    std::vector<CVDataStudyInfo*> studies;
    bool declined = false;
};

namespace quenrr_adarov_openrun {

// The request may be the document itself or a node of it.
inline IXMLDOMDocumentPtr DocumentOf(const IXMLDOMNodePtr& node)
{
    if (!node)
        return IXMLDOMDocumentPtr();
    if (node->GetnodeType() == NODE_DOCUMENT)
        return IXMLDOMDocumentPtr(node);
    return node->GetownerDocument();
}

} // namespace quenrr_adarov_openrun
