// Attribute reading and writing shared by the drawing classes: numbers written "%d" and
// "%.2f", integers read against a permitted range, absent attributes read as empty text.
#pragma once

#include "gdi/TolvaskExport.h"

#include "base/CString.h"
#include "xml/MsXml.h"

class VyxXml;

namespace tolvask_xml {

TOLVASK_EXPORT CString Attribute(VyxXml& xml, const IXMLDOMNodePtr& node, const wchar_t* name);
TOLVASK_EXPORT int ReadInt(VyxXml& xml, const IXMLDOMNodePtr& node, const wchar_t* name);
TOLVASK_EXPORT int ReadRanged(VyxXml& xml, const IXMLDOMNodePtr& node, const wchar_t* name, int minimum, int maximum,
               int fallback);
// As ReadRanged, with an absent attribute taking the fallback too (the styles' rule).
TOLVASK_EXPORT int ReadStyle(VyxXml& xml, const IXMLDOMNodePtr& node, const wchar_t* name, int minimum, int maximum, int fallback);
TOLVASK_EXPORT float ReadReal(VyxXml& xml, const IXMLDOMNodePtr& node, const wchar_t* name);
TOLVASK_EXPORT int ReadBool(VyxXml& xml, const IXMLDOMNodePtr& node, const wchar_t* name);

TOLVASK_EXPORT void WriteText(VyxXml& xml, const IXMLDOMNodePtr& node, const wchar_t* name, const wchar_t* value);
TOLVASK_EXPORT void WriteInt(VyxXml& xml, const IXMLDOMNodePtr& node, const wchar_t* name, int value);
TOLVASK_EXPORT void WriteReal(VyxXml& xml, const IXMLDOMNodePtr& node, const wchar_t* name, float value);
TOLVASK_EXPORT void WriteBool(VyxXml& xml, const IXMLDOMNodePtr& node, const wchar_t* name, int value);

// The first child of that name, or null (without the missing-node warning).
TOLVASK_EXPORT IXMLDOMNodePtr FindChild(VyxXml& xml, const IXMLDOMNodePtr& node, const wchar_t* name);
// A new child of that name appended to the node.
TOLVASK_EXPORT IXMLDOMNodePtr AppendChild(VyxXml& xml, const IXMLDOMNodePtr& node, const wchar_t* name);

}  // namespace tolvask_xml
