/*
 * Restricts copying to records still being generated, and wraps that copy for the receiver
 * together with the user value.
 */
#include "common/VyxWinThreadNotify.h"

VyxWinThreadNotify::~VyxWinThreadNotify() = default;

BOOL VyxWinThreadNotify::Copy(const VyxWinThreadNotify* source, LRESULT result)
{
    // An empty (0) or already copied (2) record is refused, as is null.
    if (!source || source->GetState() != VyxWINTHREADNOTIFY_GENERATING)
        return FALSE;
    return VyxThreadNotify::Copy(source, result);
}

BOOL VyxWinThreadNotify::GenerateFromCopiedNotify(const VyxWinThreadNotify* source)
{
    return VyxThreadNotify::GenerateFromCopiedNotify(source);
}

VyxWinThreadNotifyHelper::VyxWinThreadNotifyHelper(const VyxWinThreadNotify* record, DWORD_PTR user, LRESULT result)
    : m_dwUser(user)
{
    // A refused copy shows only through IsValid; the user value is kept either way.
    m_bValid = Copy(record, result);
}

VyxWinThreadNotifyHelper::VyxWinThreadNotifyHelper(WPARAM wParam, LPARAM lParam, LRESULT result)
    : VyxWinThreadNotifyHelper(reinterpret_cast<const VyxWinThreadNotify*>(wParam), static_cast<DWORD_PTR>(lParam),
                               result)
{
}

VyxWinThreadNotifyHelper::~VyxWinThreadNotifyHelper() = default;
