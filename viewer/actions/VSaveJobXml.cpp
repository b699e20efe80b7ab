/*
 * Creates the "savejob" document; m_pDocument stays null when that fails.
 */
#include "viewer/actions/VSaveJobXml.h"

#include "api/xmlhelpers/XmlHelpers.h"

CVSaveJobXml::CVSaveJobXml()
{
    if (IXMLDOMNodePtr root = CreateXMLDocument(L"savejob", TRUE))
        m_pDocument = GetOwnerDocument(root);
}
