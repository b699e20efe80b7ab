/*
 * Attaches a directory record to this object by its ids alone and forgets it again, so closing or
 * destroying the object only clears fields.
 */
#include "Ambrel/DcmDirRecord.h"

CDcmDirRecord::CDcmDirRecord() : CDcmItem(1) {}

CDcmDirRecord::~CDcmDirRecord()
{
    if (m_nId != 0)
        Close();
}

DCMRESULT CDcmDirRecord::Close()
{
    m_nId = 0;
    m_nEntityId = 0;
    m_nType = DCMOBJECT_NONE;
    return DCM_SUCCESS;
}

DCMRESULT CDcmDirRecord::SetId(int nItemId, int nEntityId, int nNLS)
{
    // Kept even when the item id is below 1 and the call fails.
    m_nEntityId = nEntityId;
    if (nItemId < 1) {
        m_nId = 0;
        m_nType = DCMOBJECT_NONE;
        return DCM_FAILURE;
    }
    m_nId = nItemId;
    m_nType = DCMOBJECT_ITEM;
    int code = 0;
    if (GetNLS(&code) == DCM_SUCCESS && code > 0) {
        m_nNLS = code;
    } else {
        m_nNLS = nNLS;
        SetNLS(nNLS);
    }
    return DCM_SUCCESS;
}
