#include "Ambrel/DcmSRItem.h"

#include "Ambrel/TextConvert.h"
#include "dicomkit/McSR.h"

namespace {
constexpr int kLocationBuffer = 256;
}

DCMRESULT CDcmSRItem::AddChild(CDcmSRItem* child)
{
    if (!child)
        return SetStatus(MC_NULL_POINTER_PARM);
    return SetStatus(MC_SR_Add_Child(m_nId, child->GetId()));
}

DCMRESULT CDcmSRItem::GetFirstChild(CDcmSRItem* child, int* pIsLast)
{
    if (!child)
        return SetStatus(MC_NULL_POINTER_PARM);
    int id = 0;
    int last = 0;
    const DCMRESULT result = SetStatus(MC_SR_Get_First_Child(m_nId, &id, &last));
    child->SetId(result == DCM_SUCCESS ? id : 0, m_nNLS);
    if (pIsLast && result == DCM_SUCCESS)
        *pIsLast = last;
    return result;
}

DCMRESULT CDcmSRItem::GetNextChild(CDcmSRItem* child, int* pIsLast)
{
    if (!child)
        return SetStatus(MC_NULL_POINTER_PARM);
    int id = 0;
    int last = 0;
    const DCMRESULT result = SetStatus(MC_SR_Get_Next_Child(m_nId, &id, &last));
    child->SetId(result == DCM_SUCCESS ? id : 0, m_nNLS);
    if (pIsLast && result == DCM_SUCCESS)
        *pIsLast = last;
    return result;
}

DCMRESULT CDcmSRItem::Delete()
{
    const DCMRESULT result = SetStatus(MC_SR_Delete_Child(m_nId));
    if (result == DCM_SUCCESS) {
        // The toolkit freed the item with its children: nothing is left to close.
        m_nId = 0;
        m_nType = DCMOBJECT_NONE;
    }
    return result;
}

DCMRESULT CDcmSRItem::GetLocation(CString& location)
{
    char buffer[kLocationBuffer] = {};
    const DCMRESULT result = SetStatus(MC_SR_Get_Location(m_nId, kLocationBuffer, buffer));
    location = ambrel::FromToolkit(buffer);
    return result;
}
