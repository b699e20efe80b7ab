// What the GUI controller manager's sources share of the stored toolbar presets: the type
// elements (Simple_Toolbar, Advanced_Toolbar) as editable copies, presets found by their Name
// text (never through an XPath), and the writer of toolboxes into a preset.
#pragma once

#include "base/CString.h"
#include "xml/XMLDOMNode.h"

#include <vector>

class CVToolboxData;
class IXSettingManager;

namespace vguicontrollermanager {

IXSettingManager* Settings();
IXMLDOMNodePtr ConfigNode(const wchar_t* xpath);
// Null for a type other than 1 and 2.
const wchar_t* TypeElement(int type);
const wchar_t* DefaultAttribute(int type);
IXMLDOMNodePtr TypeNode(int type);
bool IsElement(IXMLDOMNodePtr node);
IXMLDOMNodePtr FindSequence(IXMLDOMNodePtr typeNode, const CString& name);
void WriteToolboxList(IXMLDOMNodePtr sequence, const std::vector<const CVToolboxData*>& toolboxes);

} // namespace vguicontrollermanager
