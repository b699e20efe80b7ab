// XSLT 1.0 over the DOM (MSXML's transformNode and transformNodeToObject), over libxslt.
// Both throw _com_error as MSXML does: E_POINTER for a null node, E_FAIL for a style sheet
// that does not parse or a transformation that fails, and E_FAIL naming the reason when
// libxslt, opened by the first transformation, cannot be opened.
#pragma once

#include "xml/XMLDOMDocument.h"
#include "xml/XmlExport.h"

// The result of the style sheet applied to the node's document, as text in the style
// sheet's output method (xml, html or text).
PLATFORM_XML_EXPORT CString transformNode(const IXMLDOMNodePtr& node, const IXMLDOMNodePtr& stylesheet);
// The result, which must be XML, loaded into output (its earlier content is replaced).
PLATFORM_XML_EXPORT void transformNodeToObject(const IXMLDOMNodePtr& node, const IXMLDOMNodePtr& stylesheet,
                                               IXMLDOMDocumentPtr& output);
