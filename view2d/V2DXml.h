// The plug-in's XML helper for single child elements.
#pragma once

#include "api/host/XmlHelpers.h"
#include "base/CString.h"

namespace plimsor {

// The child element of that name: appended with the text when missing; when present, its
// text replaced with replace set, else null. Null for a null parent or an empty name.
IXMLDOMNodePtr EnsureChildElement(IXMLDOMNodePtr parent, const CString& name, const CString& text, int replace);

} // namespace plimsor
