// Small DOM steps shared by the answering code of the DICOMDIR component. Unlike the shared
// XML helpers they let DOM errors through as _com_error: an answer that cannot be built
// reaches the requester as that error.
#pragma once

#include "base/CString.h"

class CDcmObjectCommon;
class IXMLDOMNodePtr;

namespace wlanswer {

// A child element made through the parent's document, with the text when it is not empty.
IXMLDOMNodePtr AppendElement(const IXMLDOMNodePtr& parent, const wchar_t* name, const CString& text);
// The `step` child of search answers: the level number and its fixed code.
void AppendStep(const IXMLDOMNodePtr& parent, int level);
// Marks an answer element as coming from this component.
void SetComponentAttributes(const IXMLDOMNodePtr& element, const CString& componentId);
// The value of the first attribute whose name equals `name` ignoring case; empty when none.
CString AttributeNoCase(const IXMLDOMNodePtr& node, const wchar_t* name);
// The first value of the attribute as text; empty when the record lacks it.
CString RecordValue(CDcmObjectCommon& record, unsigned long tag);
// The record's Directory Record Type, upper-cased.
CString RecordType(CDcmObjectCommon& record);

} // namespace wlanswer
