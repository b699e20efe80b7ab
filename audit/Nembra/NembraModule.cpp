/*
 * Keeps the state that the whole server shares: two atomic counters that decide whether it may
 * unload, and one error text behind a mutex. The text is common to all threads, so a later failure
 * anywhere replaces it.
 */
#include "Nembra/NembraModule.h"

#include "Nembra/AuditInterfaces.h"

#include <atomic>
#include <mutex>

namespace nembra {

namespace {

std::atomic<long> g_objects{0};
std::atomic<long> g_locks{0};

struct LastError {
    std::mutex mutex;
    CString text;
};

// Created on first use, so it does not depend on the initialization order of other globals.
LastError& TheLastError()
{
    static LastError error;
    return error;
}

} // namespace

void ObjectCreated() { ++g_objects; }
void ObjectDestroyed() { --g_objects; }
void LockServer(bool lock) { lock ? ++g_locks : --g_locks; }
bool CanUnload() { return g_objects == 0 && g_locks == 0; }

void SetLastXmlError(const CString& text)
{
    LastError& error = TheLastError();
    std::lock_guard<std::mutex> hold(error.mutex);
    error.text = text;
}

CString LastXmlError()
{
    LastError& error = TheLastError();
    std::lock_guard<std::mutex> hold(error.mutex);
    // The copy is made while the lock is still held.
    return error.text;
}

CString XmlErrorText(HRESULT code)
{
    const auto value = static_cast<DWORD>(code);
    CString description;
    // Codes in this range are shown as an offset: 0x80040205 becomes error #5.
    if (value >= 0x80040201u && value <= 0x8004FFFFu) {
        description.Format(L"IDispatch error #%d", static_cast<int>(value - 0x80040200u));
    } else {
        description = _com_error(code).ErrorMessage();
        if (description.Find(L"Unknown error") == 0)
            description.Format(L"Unknown error 0x%lX", value);
    }
    // Strips line ends from the system's message so that the closing bracket stays on the same
    // line.
    while (!description.IsEmpty() && (description.Right(1) == L"\n" || description.Right(1) == L"\r"))
        description.Delete(description.GetLength() - 1);
    CString text;
    text.Format(L"xml_error(code:%08lx, desc:%s)\n", value, description.GetString());
    return text;
}

} // namespace nembra

CString NembraLastXmlError() { return nembra::LastXmlError(); }
