// Attribute reading and writing shared by the drawing classes: numbers written "%d" and
// "%.2f", integers read against a permitted range, absent attributes read as empty text.
#pragma once

#include "base/CString.h"
#include "xml/MsXml.h"

class VyxXml;

namespace tolvask_xml {

CString Attribute(VyxXml& xml, const IXMLDOMNodePtr& node, const wchar_t* name);
int ReadInt(VyxXml& xml, const IXMLDOMNodePtr& node, const wchar_t* name);
int ReadRanged(VyxXml& xml, const IXMLDOMNodePtr& node, const wchar_t* name, int minimum, int maximum,
               int fallback);
// As ReadRanged, with an absent attribute taking the fallback too (the styles' rule).
int ReadStyle(VyxXml& xml, const IXMLDOMNodePtr& node, const wchar_t* name, int minimum, int maximum, int fallback);
float ReadReal(VyxXml& xml, const IXMLDOMNodePtr& node, const wchar_t* name);
int ReadBool(VyxXml& xml, const IXMLDOMNodePtr& node, const wchar_t* name);

void WriteText(VyxXml& xml, const IXMLDOMNodePtr& node, const wchar_t* name, const wchar_t* value);
void WriteInt(VyxXml& xml, const IXMLDOMNodePtr& node, const wchar_t* name, int value);
void WriteReal(VyxXml& xml, const IXMLDOMNodePtr& node, const wchar_t* name, float value);
void WriteBool(VyxXml& xml, const IXMLDOMNodePtr& node, const wchar_t* name, int value);

// The first child of that name, or null (without the missing-node warning).
IXMLDOMNodePtr FindChild(VyxXml& xml, const IXMLDOMNodePtr& node, const wchar_t* name);
// A new child of that name appended to the node.
IXMLDOMNodePtr AppendChild(VyxXml& xml, const IXMLDOMNodePtr& node, const wchar_t* name);

}  // namespace tolvask_xml
