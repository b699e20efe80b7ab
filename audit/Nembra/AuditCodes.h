// The coded values of the audit messages: event identifiers, event types, participant roles
// and object identifier types as code, code system and display name.
#pragma once

#include "base/CString.h"

class IXMLDOMElementPtr;

namespace nembra {

struct CodedValue {
    CString code;
    CString codeSystemName;
    CString displayName;
};

CodedValue EventIdCode(long value);
CodedValue EventTypeCode(long value);
CodedValue RoleIdCode(long value);
CodedValue ObjectIdTypeCode(long value);

// Sets "code", "codeSystemName" and "displayName", in this order, all three always.
void WriteCodedValue(IXMLDOMElementPtr& element, const CodedValue& value);

} // namespace nembra
