// The record of a study-information refresh request (message 1734): the study's server data
// handle and key, and the answer document the worklist side fills.
#pragma once

#include "base/CString.h"
#include "xml/XMLDOMDocument.h"

struct XMLREQUESTITEM {
    void* context = nullptr;
    CString studyKey;
    IXMLDOMDocumentPtr answer;
};
