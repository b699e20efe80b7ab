// Typed node values as the DOM writes them: a base64Binary value is the base64 text of the
// given text's UTF-8 bytes.
#pragma once

#include "xml/XmlExport.h"

#include "base/CString.h"

PLATFORM_XML_EXPORT CString Base64BinaryText(const CString& text);
