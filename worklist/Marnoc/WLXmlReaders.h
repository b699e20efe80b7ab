// The study list's two XML readers: one node's text and one answer's status. Neither
// raises: every problem reads as "not found".
#pragma once

#include "Marnoc/MarnocExport.h"
#include "base/CString.h"

class IXMLDOMNodePtr;

// 1 with the text of the node at the path when that text is not empty; 0 otherwise (the
// text is emptied when no node is found).
MARNOC_EXPORT int GetNonEmptyNodeText(IXMLDOMNodePtr node, const CString& xpath, CString& text);
// The `status` of the first child element of the node at the path: 0 for exactly
// "SUCCESS", 1 for exactly "CANCEL", 2 otherwise.
MARNOC_EXPORT int GetResponseStatus(IXMLDOMNodePtr node, const CString& xpath);
