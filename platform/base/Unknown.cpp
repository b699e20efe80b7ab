/*
 * Keeps one error record per thread, which a failing component method fills and its caller
 * collects once. ThrowIfFailed collects it to give the raised error its description.
 */
#include "base/Unknown.h"

namespace {

struct ThreadErrorInfo {
    bool set = false;
    GUID source = GUID_NULL;
    CString description;
};

ThreadErrorInfo& ThreadError()
{
    thread_local ThreadErrorInfo info;
    return info;
}

} // namespace

void SetComErrorInfo(const GUID& source, const CString& description)
{
    ThreadErrorInfo& info = ThreadError();
    info.set = true;
    info.source = source;
    info.description = description;
}

bool TakeComErrorInfo(GUID* source, CString* description)
{
    ThreadErrorInfo& info = ThreadError();
    // The outputs are left untouched when nothing is recorded.
    if (!info.set)
        return false;
    if (source)
        *source = info.source;
    if (description)
        *description = info.description;
    info = ThreadErrorInfo();
    return true;
}

void ThrowIfFailed(HRESULT hr)
{
    if (SUCCEEDED(hr))
        return;
    CString description;
    // Taking the record also clears it, so this description cannot turn up with a later failure.
    TakeComErrorInfo(nullptr, &description);
    _com_issue_error(hr, description);
}
