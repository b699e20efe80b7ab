// Binary values in XML nodes, stored as base64 text with the MSXML data type "bin.base64"
// (attribute dt:dt in the "urn:schemas-microsoft-com:datatypes" namespace).
#pragma once

#include "api/host/CorbantExport.h"
#include "base/CString.h"

class IXMLDOMNodePtr;

// Sets *length to the byte count and, when out is not null, *out to a new[] copy the caller
// frees with delete[]; 1 on success. 0 (length 0) for a null node, a node without the
// binary type or a text that is no base64; errors go to the XML helpers' reporter.
CORBANT_EXPORT int GetNodeBinaryValue(IXMLDOMNodePtr node, unsigned char** out, int* length);

// Appends to parent a new element of that name holding the bytes, with textCount following
// wide texts taken as name and value pairs (a pair with an empty name is skipped). Null on
// failure.
CORBANT_EXPORT IXMLDOMNodePtr AppendChildElementBinary(IXMLDOMNodePtr parent, CString name, unsigned char* data,
                                        int length, int textCount, ...);
