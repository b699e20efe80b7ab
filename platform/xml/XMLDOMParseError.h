#pragma once

#include "base/ComError.h"
#include "base/CString.h"
#include "xml/XmlExport.h"

// Why the last load or loadXML of a document failed; errorCode 0 after a successful one.
struct PLATFORM_XML_EXPORT IXMLDOMParseError {
    HRESULT errorCode = S_OK;
    CString reason;
    CString url;
    long line = 0;
    long linepos = 0;
    long filepos = 0;

    HRESULT GeterrorCode() const { return errorCode; }
    CString Getreason() const { return reason; }
    CString Geturl() const { return url; }
    long Getline() const { return line; }
    long Getlinepos() const { return linepos; }
    long Getfilepos() const { return filepos; }
};
