/*
 * Reads text and status by XPath and returns plain codes, handing COM errors to DumpComError
 * instead of passing them on.
 */
#include "Marnoc/WLXmlReaders.h"

#include "api/host/XmlHelpers.h"
#include "xml/MsXml.h"

int GetNonEmptyNodeText(IXMLDOMNodePtr node, const CString& xpath, CString& text)
{
    // A null node, like a COM error in the lookup, returns 0 without touching the text, so the
    // caller's earlier value stays.
    if (!node)
        return 0;
    try {
        IXMLDOMNodePtr found = node->selectSingleNode(xpath);
        if (!found) {
            text.Empty();
            return 0;
        }
        text = found->Gettext();
        return text.IsEmpty() ? 0 : 1;
    } catch (const _com_error& error) {
        DumpComError(error);
        return 0;
    }
}

int GetResponseStatus(IXMLDOMNodePtr node, const CString& xpath)
{
    if (!node)
        return 2;
    try {
        IXMLDOMNodePtr found = node->selectSingleNode(xpath);
        if (!found)
            return 2;
        IXMLDOMNodePtr child = found->GetfirstChild();
        // Whitespace or comments may come before the answer element, so the loop skips to the
        // first real element; its name is not checked.
        while (child && child->GetnodeType() != NODE_ELEMENT)
            child = child->GetnextSibling();
        CString status;
        if (!child || !GetAttribute(child, L"status", status))
            return 2;
        if (status == L"SUCCESS")
            return 0;
        return status == L"CANCEL" ? 1 : 2;
    } catch (const _com_error& error) {
        DumpComError(error);
        return 2;
    }
}
