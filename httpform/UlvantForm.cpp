#include "httpform/UlvantForm.h"

#include "httpform/HtmlFormParam.h"
#include "httpform/Ulvant.h"

BOOL CUlvantForm::OnProgress(int phase, DWORD_PTR detail, void* context, const CString& tag)
{
    if (phase == kPhaseStarted) {
        m_nFileCount = 0;
        return TRUE;
    }
    const auto* part = reinterpret_cast<const CHtmlFormParam*>(detail);
    const auto* pair = static_cast<const Context*>(context);
    if (phase != kPhasePartWritten || part == nullptr || !part->IsFile() || pair == nullptr || pair->agent == nullptr)
        return TRUE;
    ++m_nFileCount;
    const auto index = static_cast<unsigned>(m_nFileCount);
    if (tag.CompareNoCase(kDocScanTag) == 0)
        return pair->agent->OnDocScan(WAP_REQUEST, index, TRUE, pair->user);
    if (tag == kFileUpTag)
        return pair->agent->OnFileUp(WAP_REQUEST, index, TRUE, pair->user);
    return pair->agent->OnDcmStore(WAP_REQUEST, index, TRUE, pair->user);
}
