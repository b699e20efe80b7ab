#include "Ambrel/DcmString.h"

#include "Ambrel/TextConvert.h"

CDcmString::CDcmString(const char* text) : m_str(text ? text : "") {}

CDcmString::CDcmString(char ch) : m_str(1, ch) {}

CDcmString::CDcmString(const CString& text) : m_str(ambrel::ToToolkit(text)) {}

CDcmString& CDcmString::operator=(const char* text)
{
    m_str = text ? text : "";
    return *this;
}

CDcmString& CDcmString::operator=(char ch)
{
    m_str.assign(1, ch);
    return *this;
}

CDcmString& CDcmString::operator=(const CString& text)
{
    m_str = ambrel::ToToolkit(text);
    return *this;
}

CDcmString::operator CString() const
{
    return ambrel::FromToolkit(m_str.c_str());
}
