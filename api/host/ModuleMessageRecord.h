// The data of the module messages that carry XML. The sender owns the record and the
// documents and releases them after the call; an answer goes into the field the message names.
#pragma once

#include "xml/XMLDOMNode.h"

struct ModuleMessageRecord {
    void* originator = nullptr;
    IXMLDOMNodePtr first;
    IXMLDOMNodePtr second;
};
