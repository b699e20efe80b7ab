#include "Ambrel/DcmObjectCommon.h"

#include "Ambrel/DcmItem.h"
#include "Ambrel/TextConvert.h"
#include "dicomkit/McValues.h"

using ambrel::ToToolkit;

#define DCM_PRIVATE const CString &privateCreator, WORD group, BYTE elementByte

DCMRESULT CDcmObjectCommon::SetItem(unsigned long tag, const CString* creator, WORD group, BYTE elementByte, bool next,
                                    CDcmItem* item)
{
    if (!item)
        return SetStatus(MC_NULL_POINTER_PARM);
    const int id = item->GetId();
    if (creator) {
        const std::string c = ToToolkit(*creator);
        return SetStatus(next ? MC_Set_Next_pValue_From_Int(m_nId, c.c_str(), group, elementByte, id)
                              : MC_Set_pValue_From_Int(m_nId, c.c_str(), group, elementByte, id));
    }
    return SetStatus(next ? MC_Set_Next_Value_From_Int(m_nId, tag, id) : MC_Set_Value_From_Int(m_nId, tag, id));
}

DCMRESULT CDcmObjectCommon::GetItem(unsigned long tag, const CString* creator, WORD group, BYTE elementByte, bool next,
                                    CDcmItem* item)
{
    if (!item)
        return SetStatus(MC_NULL_POINTER_PARM);
    int id = 0;
    MC_STATUS status;
    if (creator) {
        const std::string c = ToToolkit(*creator);
        status = next ? MC_Get_Next_pValue_To_Int(m_nId, c.c_str(), group, elementByte, &id)
                      : MC_Get_pValue_To_Int(m_nId, c.c_str(), group, elementByte, &id);
    } else {
        status = next ? MC_Get_Next_Value_To_Int(m_nId, tag, &id) : MC_Get_Value_To_Int(m_nId, tag, &id);
    }
    item->SetId(status == MC_NORMAL_COMPLETION ? id : 0, m_nNLS);
    return SetStatus(status);
}

DCMRESULT CDcmObjectCommon::MakeItem(unsigned long tag, const CString* creator, WORD group, BYTE elementByte, bool next,
                                     const CString& itemName, CDcmItem* item)
{
    if (!item)
        return SetStatus(MC_NULL_POINTER_PARM);
    const DCMRESULT created = item->Create(itemName);
    m_nStatus = item->GetStatus();
    if (created != DCM_SUCCESS)
        return DCM_FAILURE;
    item->SetAutoNLS(m_nNLS);
    if (SetItem(tag, creator, group, elementByte, next, item) != DCM_SUCCESS) {
        const MC_STATUS failed = m_nStatus;
        item->Close();
        m_nStatus = failed;
        return DCM_FAILURE;
    }
    return DCM_SUCCESS;
}

DCMRESULT CDcmObjectCommon::SetValue(unsigned long tag, CDcmItem* item)
{
    return SetItem(tag, nullptr, 0, 0, false, item);
}

DCMRESULT CDcmObjectCommon::SetNextValue(unsigned long tag, CDcmItem* item)
{
    return SetItem(tag, nullptr, 0, 0, true, item);
}

DCMRESULT CDcmObjectCommon::GetValue(unsigned long tag, CDcmItem* item)
{
    return GetItem(tag, nullptr, 0, 0, false, item);
}

DCMRESULT CDcmObjectCommon::GetNextValue(unsigned long tag, CDcmItem* item)
{
    return GetItem(tag, nullptr, 0, 0, true, item);
}

DCMRESULT CDcmObjectCommon::SetValue(DCM_PRIVATE, CDcmItem* item)
{
    return SetItem(0, &privateCreator, group, elementByte, false, item);
}

DCMRESULT CDcmObjectCommon::SetNextValue(DCM_PRIVATE, CDcmItem* item)
{
    return SetItem(0, &privateCreator, group, elementByte, true, item);
}

DCMRESULT CDcmObjectCommon::GetValue(DCM_PRIVATE, CDcmItem* item)
{
    return GetItem(0, &privateCreator, group, elementByte, false, item);
}

DCMRESULT CDcmObjectCommon::GetNextValue(DCM_PRIVATE, CDcmItem* item)
{
    return GetItem(0, &privateCreator, group, elementByte, true, item);
}

DCMRESULT CDcmObjectCommon::CreateItem(unsigned long tag, const CString& itemName, CDcmItem* item)
{
    return MakeItem(tag, nullptr, 0, 0, false, itemName, item);
}

DCMRESULT CDcmObjectCommon::CreateNextItem(unsigned long tag, const CString& itemName, CDcmItem* item)
{
    return MakeItem(tag, nullptr, 0, 0, true, itemName, item);
}

DCMRESULT CDcmObjectCommon::CreateItem(DCM_PRIVATE, const CString& itemName, CDcmItem* item)
{
    return MakeItem(0, &privateCreator, group, elementByte, false, itemName, item);
}

DCMRESULT CDcmObjectCommon::CreateNextItem(DCM_PRIVATE, const CString& itemName, CDcmItem* item)
{
    return MakeItem(0, &privateCreator, group, elementByte, true, itemName, item);
}
