/*
 * FormatMessageW takes the text from the given string or, without that flag, from the system
 * table, and hands it over in the caller's buffer or a fresh one. Insert sequences are copied as
 * they stand, since the arguments are not used. A text made with FORMAT_MESSAGE_ALLOCATE_BUFFER
 * belongs to the caller and goes back through LocalFree.
 */
#include "base/FormatMessage.h"

#include "base/CString.h"
#include "base/SystemError.h"

#include <cstdlib>
#include <cwchar>

namespace formatmessage_detail {

// The whole id is tried first: 0x80070005 is looked up as it is, then as 5.
bool SystemText(DWORD id, CString& text)
{
    if (base::SystemErrorMessage(id, text))
        return true;
    // An HRESULT made from a Windows error carries the error in its low word.
    if ((id & 0xFFFF0000u) == 0x80070000u)
        return base::SystemErrorMessage(id & 0xFFFFu, text);
    return false;
}

} // namespace formatmessage_detail

HLOCAL LocalAlloc(UINT, size_t bytes)
{
    // At least one byte is asked for, so that null only ever means failure.
    return std::calloc(1, bytes ? bytes : 1);
}

HLOCAL LocalFree(HLOCAL memory)
{
    std::free(memory);
    return nullptr;
}

DWORD FormatMessageW(DWORD flags, LPCVOID source, DWORD messageId, DWORD, LPWSTR buffer,
                     DWORD size, va_list*)
{
    CString text;
    bool found = false;
    if (flags & FORMAT_MESSAGE_FROM_STRING) {
        text = static_cast<LPCWSTR>(source);
        found = source != nullptr;
    } else if (flags & FORMAT_MESSAGE_FROM_SYSTEM) {
        found = formatmessage_detail::SystemText(messageId, text);
    }
    if (!found || !buffer) {
        SetLastError(317);  // the message number was not found
        return 0;
    }
    const DWORD length = static_cast<DWORD>(text.GetLength());
    if (flags & FORMAT_MESSAGE_ALLOCATE_BUFFER) {
        auto* out = static_cast<LPWSTR>(LocalAlloc(0, (length + 1) * sizeof(wchar_t)));
        if (!out)
            return 0;
        std::wmemcpy(out, text.GetString(), length + 1);
        *reinterpret_cast<LPWSTR*>(buffer) = out;
        return length;
    }
    // size counts characters and must leave room for the terminator: a length of 10 needs 11.
    if (size <= length) {
        SetLastError(122);
        return 0;
    }
    std::wmemcpy(buffer, text.GetString(), length + 1);
    return length;
}
