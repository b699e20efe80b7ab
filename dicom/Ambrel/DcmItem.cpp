/*
 * Holds one sequence item by id: a new one is opened or an existing one attached, and an owned
 * item is closed before another takes its place.
 */
#include "Ambrel/DcmItem.h"

#include "Ambrel/TextConvert.h"
#include "dicomkit/McObjects.h"

CDcmItem::~CDcmItem()
{
    if (OwnsItem())
        Close();
}

DCMRESULT CDcmItem::Create(const CString& itemName)
{
    if (OwnsItem())
        Close();
    int id = 0;
    const DCMRESULT result = SetStatus(MC_Open_Item(&id, ambrel::ToToolkit(itemName).c_str()));
    m_nType = DCMOBJECT_ITEM;
    m_nId = result == DCM_SUCCESS ? id : 0;
    m_nNLS = s_nDefaultNLS;
    return result;
}

DCMRESULT CDcmItem::SetId(int itemId, int nNLS)
{
    // Attaching the item already held must not free it first.
    if (OwnsItem() && itemId != m_nId)
        Close();
    if (itemId < 1) {
        m_nId = 0;
        m_nType = DCMOBJECT_NONE;
        return DCM_FAILURE;
    }
    m_nId = itemId;
    m_nType = DCMOBJECT_ITEM;
    int own = 0;
    // A stored code above 0 wins; otherwise nNLS is kept here without being written into the item.
    m_nNLS = GetNLS(&own) == DCM_SUCCESS && own > 0 ? own : nNLS;
    return DCM_SUCCESS;
}
