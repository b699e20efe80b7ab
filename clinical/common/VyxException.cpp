#include "common/VyxException.h"

#include "common/VyxGF.h"
#include "common/VyxResult.h"

#include <algorithm>
#include <cwchar>

namespace {

// The result code by which a result stands for a system error.
constexpr int kResultSystemError = -80;

} // namespace

CString VyxException::GetResultString() const { return VyxResult::GetResultString(m_nResult); }

CString VyxException::GetWin32ErrorString() const { return VyxGF::FormatMsg(m_dwWin32Error, nullptr); }

CString VyxException::MessageText() const
{
    return m_nResult == kResultSystemError ? GetWin32ErrorString() : GetResultString();
}

BOOL VyxException::GetErrorMessage(LPTSTR buffer, UINT maxChars, UINT* helpContext) const
{
    if (!buffer || maxChars == 0)
        return FALSE;
    if (helpContext)
        *helpContext = 0;
    const CString text = MessageText();
    const size_t count = std::min<size_t>(static_cast<size_t>(text.GetLength()), maxChars - 1);
    std::wmemcpy(buffer, static_cast<LPCTSTR>(text), count);
    buffer[count] = L'\0';
    return TRUE;
}

std::wstring VyxException::Description() const
{
    const CString text = MessageText();
    return std::wstring(static_cast<LPCTSTR>(text), static_cast<size_t>(text.GetLength()));
}
