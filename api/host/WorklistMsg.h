// The record of the messages between the viewer and the worklist side: the sender allocates it,
// passes it as the data of Send and frees it after the call, together with the two documents.
#pragma once

#include "xml/XMLDOMDocument.h"

struct _WORKLIST_MSG {
    // The study's server data handle, the sending object, or nothing.
    void* context = nullptr;
    IXMLDOMDocumentPtr request;
    // On entry an empty document of the sender's; the receiver fills or replaces it.
    IXMLDOMDocumentPtr answer;
};
