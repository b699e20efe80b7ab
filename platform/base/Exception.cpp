#include "base/Exception.h"

#include <algorithm>
#include <cwchar>

BOOL CException::GetErrorMessage(LPTSTR buffer, UINT maxChars, UINT* helpContext) const
{
    if (helpContext)
        *helpContext = 0;
    if (!buffer || maxChars == 0)
        return FALSE;
    const std::wstring text = Description();
    const size_t n = std::min<size_t>(text.size(), maxChars - 1);
    std::wmemcpy(buffer, text.data(), n);
    buffer[n] = L'\0';
    return TRUE;
}

const char* CException::what() const noexcept
{
    if (m_what.empty()) {
        // Diagnostic text only: plain ASCII is enough for test and log output.
        for (const wchar_t c : Description())
            m_what.push_back(c < 0x80 ? static_cast<char>(c) : '?');
    }
    return m_what.c_str();
}

std::wstring CException::Description() const { return L"Unknown error"; }

std::wstring CInvalidArgException::Description() const
{
    return L"Invalid argument";
}
