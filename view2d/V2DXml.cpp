/*
 * Finds a named child element under a parent, or appends it, and sets its text; a COM error thrown
 * on the way is dumped and comes back as the same null that a missing parent gives.
 */
#include "view2d/V2DXml.h"

#include "api/xmlhelpers/XmlHelpers.h"
#include "base/ComError.h"

namespace plimsor {

IXMLDOMNodePtr EnsureChildElement(IXMLDOMNodePtr parent, const CString& name, const CString& text, int replace)
{
    if (!parent || name.IsEmpty())
        return IXMLDOMNodePtr();
    try {
        IXMLDOMNodePtr child = SelectSingleNode(parent, name);
        if (!child)
            return AppendChildElement(parent, name, text, 0);
        if (replace == 0)
            return IXMLDOMNodePtr();
        child->Puttext(text);
        return child;
    } catch (const _com_error& error) {
        DumpComError(error);
        return IXMLDOMNodePtr();
    }
}

} // namespace plimsor
