// A walk over the nodes an XPath selects, kept out of the helpers' header so that few files
// compile it.
#pragma once

#include "api/xmlhelpers/XmlHelpers.h"

// Calls visit with each node of the selection in document order (none when it fails).
template <typename Visit>
void ForEachSelectedNode(IXMLDOMNodePtr node, const CString& xpath, Visit visit)
{
    IXMLDOMNodeListPtr list = SelectNodes(node, xpath);
    while (list) {
        IXMLDOMNodePtr item = list->nextNode();
        if (!item)
            return;
        visit(item);
    }
}
