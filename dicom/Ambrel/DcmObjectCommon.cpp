#include "Ambrel/DcmObjectCommon.h"

#include "Ambrel/TextConvert.h"
#include "dicomkit/McAttributes.h"
#include "dicomkit/McObjects.h"
#include "dicomkit/McValues.h"

using ambrel::FromToolkit;
using ambrel::ToToolkit;

#define DCM_CREATOR ToToolkit(privateCreator).c_str(), group, elementByte

int CDcmObjectCommon::s_nDefaultNLS = 0;

namespace {
constexpr int kTagNameBuffer = 257;
}

CDcmObjectCommon::~CDcmObjectCommon() = default;

DCMRESULT CDcmObjectCommon::Close()
{
    MC_STATUS status = MC_NORMAL_COMPLETION;
    int id = m_nId;
    switch (m_nType) {
    case DCMOBJECT_MESSAGE: status = MC_Free_Message(&id); break;
    case DCMOBJECT_FILE: status = MC_Free_File(&id); break;
    case DCMOBJECT_ITEM: status = MC_Free_Item(&id); break;
    case DCMOBJECT_NONE: {
        // The kind is not known: whichever free fits the id releases it.
        int message = m_nId, file = m_nId, item = m_nId;
        MC_Free_Message(&message);
        MC_Free_File(&file);
        MC_Free_Item(&item);
        break;
    }
    }
    m_nType = DCMOBJECT_NONE;
    m_nId = 0;
    m_nNLS = 0;
    return SetStatus(status);
}

DCMRESULT CDcmObjectCommon::Clear()
{
    switch (m_nType) {
    case DCMOBJECT_MESSAGE: return SetStatus(MC_Empty_Message(m_nId));
    case DCMOBJECT_FILE: return SetStatus(MC_Empty_File(m_nId));
    case DCMOBJECT_ITEM: return SetStatus(MC_Empty_Item(m_nId));
    case DCMOBJECT_NONE: break;
    }
    return m_nStatus == MC_NORMAL_COMPLETION ? DCM_SUCCESS : DCM_FAILURE;
}

DCMRESULT CDcmObjectCommon::OnGetAttribute(unsigned long, MC_VR, int, void*)
{
    return DCM_SUCCESS;
}

DCMRESULT CDcmObjectCommon::OnSetValue(unsigned long, void*, unsigned long*, void**, int, int*)
{
    return DCM_FAILURE;
}

DCMRESULT CDcmObjectCommon::OnGetValue(unsigned long, void*, unsigned long, void*, int, int)
{
    return DCM_FAILURE;
}

DCMRESULT CDcmObjectCommon::OnGetValueEx(int, unsigned long, void*, int, int, void*)
{
    return DCM_SUCCESS;
}

DCMRESULT CDcmObjectCommon::OnGetValueEx(unsigned long, void*, int, unsigned long, void*, int, int)
{
    return DCM_SUCCESS;
}

DCMRESULT CDcmObjectCommon::OnSetEncapsulatedValue(unsigned long, void*, unsigned long*, void**, int, int*)
{
    return DCM_FAILURE;
}

DCMRESULT CDcmObjectCommon::OnGetEncapsulatedValue(unsigned long, void*, unsigned long, void*, int, int)
{
    return DCM_FAILURE;
}

DCMRESULT CDcmObjectCommon::OnReadStream(void*, unsigned long*, void**, int, int*)
{
    return DCM_FAILURE;
}

DCMRESULT CDcmObjectCommon::OnWriteStream(void*, unsigned long, void*, int, int)
{
    return DCM_FAILURE;
}

DCMRESULT CDcmObjectCommon::AddStandardAttribute(unsigned long tag)
{
    return SetStatus(MC_Add_Standard_Attribute(m_nId, tag));
}

DCMRESULT CDcmObjectCommon::AddNonStandardAttribute(unsigned long tag, MC_VR vr)
{
    return SetStatus(MC_Add_Nonstandard_Attribute(m_nId, tag, vr));
}

DCMRESULT CDcmObjectCommon::AddPrivateAttribute(const CString& privateCreator, WORD group, BYTE elementByte, MC_VR vr)
{
    return SetStatus(MC_Add_Private_Attribute(m_nId, DCM_CREATOR, vr));
}

DCMRESULT CDcmObjectCommon::AddPrivateBlock(const CString& privateCreator, WORD group)
{
    return SetStatus(MC_Add_Private_Block(m_nId, ToToolkit(privateCreator).c_str(), group));
}

DCMRESULT CDcmObjectCommon::DeleteAttribute(unsigned long tag)
{
    return SetStatus(MC_Delete_Attribute(m_nId, tag));
}

DCMRESULT CDcmObjectCommon::DeleteCurrentValue(unsigned long tag)
{
    return SetStatus(MC_Delete_Current_Value(m_nId, tag));
}

DCMRESULT CDcmObjectCommon::DeletePrivateAttribute(const CString& privateCreator, WORD group, BYTE elementByte)
{
    return SetStatus(MC_Delete_Private_Attribute(m_nId, DCM_CREATOR));
}

DCMRESULT CDcmObjectCommon::DeletePrivateBlock(const CString& privateCreator, WORD group)
{
    return SetStatus(MC_Delete_Private_Block(m_nId, ToToolkit(privateCreator).c_str(), group));
}

DCMRESULT CDcmObjectCommon::DeleteRange(unsigned long firstTag, unsigned long lastTag)
{
    return SetStatus(MC_Delete_Range(m_nId, firstTag, lastTag));
}

DCMRESULT CDcmObjectCommon::SetValueRepresentation(unsigned long tag, MC_VR vr)
{
    return SetStatus(MC_Set_Value_Representation(m_nId, tag, vr));
}

DCMRESULT CDcmObjectCommon::SetValueRepresentation(const CString& privateCreator, WORD group, BYTE elementByte,
                                                   MC_VR vr)
{
    return SetStatus(MC_Set_pValue_Representation(m_nId, DCM_CREATOR, vr));
}

DCMRESULT CDcmObjectCommon::GetAttributeInfo(unsigned long tag, MC_VR* vr, int* valueCount)
{
    return SetStatus(MC_Get_Attribute_Info(m_nId, tag, vr, valueCount));
}

DCMRESULT CDcmObjectCommon::GetPrivateAttributeInfo(const CString& privateCreator, WORD group, BYTE elementByte,
                                                    MC_VR* vr, int* valueCount)
{
    return SetStatus(MC_Get_pAttribute_Info(m_nId, DCM_CREATOR, vr, valueCount));
}

DCMRESULT CDcmObjectCommon::GetValueCount(unsigned long tag, int* valueCount)
{
    return SetStatus(MC_Get_Value_Count(m_nId, tag, valueCount));
}

DCMRESULT CDcmObjectCommon::GetValueCount(const CString& privateCreator, WORD group, BYTE elementByte, int* valueCount)
{
    return SetStatus(MC_Get_pValue_Count(m_nId, DCM_CREATOR, valueCount));
}

DCMRESULT CDcmObjectCommon::GetValueLength(unsigned long tag, int valueNumber, unsigned long* length)
{
    return SetStatus(MC_Get_Value_Length(m_nId, tag, valueNumber, length));
}

DCMRESULT CDcmObjectCommon::GetValueLength(const CString& privateCreator, WORD group, BYTE elementByte,
                                           int valueNumber, unsigned long* length)
{
    return SetStatus(MC_Get_pValue_Length(m_nId, DCM_CREATOR, valueNumber, length));
}

DCMRESULT CDcmObjectCommon::SetNullValue(unsigned long tag)
{
    return SetStatus(MC_Set_Value_To_NULL(m_nId, tag));
}

DCMRESULT CDcmObjectCommon::SetNullValue(const CString& privateCreator, WORD group, BYTE elementByte)
{
    return SetStatus(MC_Set_pValue_To_NULL(m_nId, DCM_CREATOR));
}

DCMRESULT CDcmObjectCommon::RemoveValue(unsigned long tag)
{
    return SetStatus(MC_Set_Value_To_Empty(m_nId, tag));
}

DCMRESULT CDcmObjectCommon::RemoveValue(const CString& privateCreator, WORD group, BYTE elementByte)
{
    return SetStatus(MC_Set_pValue_To_Empty(m_nId, DCM_CREATOR));
}

DCMRESULT CDcmObjectCommon::GetFirstAttribute(unsigned long* tag, MC_VR* vr, int* valueCount)
{
    return SetStatus(MC_Get_First_Attribute(m_nId, tag, vr, valueCount));
}

DCMRESULT CDcmObjectCommon::GetNextAttribute(unsigned long* tag, MC_VR* vr, int* valueCount)
{
    return SetStatus(MC_Get_Next_Attribute(m_nId, tag, vr, valueCount));
}

DCMRESULT CDcmObjectCommon::GetAttribute(void* userData, DCM_ATTRIBUTE_PROC proc)
{
    unsigned long tag = 0;
    MC_VR vr = UNKNOWN_VR;
    int count = 0;
    for (DCMRESULT more = GetFirstAttribute(&tag, &vr, &count); more == DCM_SUCCESS;
         more = GetNextAttribute(&tag, &vr, &count)) {
        const DCMRESULT goOn = proc ? proc(this, tag, vr, count, userData) : OnGetAttribute(tag, vr, count, userData);
        if (goOn != DCM_SUCCESS)
            break;
    }
    return DCM_SUCCESS;
}

DCMRESULT CDcmObjectCommon::GetTagInfo(unsigned long tag, int bufferSize, char* name, MC_STATUS* pStatus)
{
    return ReportStatus(MC_Get_Tag_Info(tag, name, bufferSize, nullptr), pStatus);
}

DCMRESULT CDcmObjectCommon::GetTagInfo(unsigned long tag, CString& name, MC_STATUS* pStatus)
{
    char buffer[kTagNameBuffer] = {};
    const DCMRESULT result = GetTagInfo(tag, kTagNameBuffer - 1, buffer, pStatus);
    name = FromToolkit(buffer);
    return result;
}

DCMRESULT CDcmObjectCommon::GetTagInfo(const CString& privateCreator, WORD group, BYTE elementByte, int bufferSize,
                                       char* name, MC_STATUS* pStatus)
{
    return ReportStatus(MC_Get_pTag_Info(DCM_CREATOR, name, bufferSize, nullptr), pStatus);
}

DCMRESULT CDcmObjectCommon::GetTagInfo(const CString& privateCreator, WORD group, BYTE elementByte, CString& name,
                                       MC_STATUS* pStatus)
{
    char buffer[kTagNameBuffer] = {};
    const DCMRESULT result = GetTagInfo(privateCreator, group, elementByte, kTagNameBuffer - 1, buffer, pStatus);
    name = FromToolkit(buffer);
    return result;
}

void CDcmObjectCommon::List(const CString& path)
{
    const std::string file = ToToolkit(path);
    switch (m_nType) {
    case DCMOBJECT_MESSAGE: MC_List_Message(m_nId, file.c_str()); break;
    case DCMOBJECT_FILE: MC_List_File(m_nId, file.c_str()); break;
    case DCMOBJECT_ITEM: MC_List_Item(m_nId, file.c_str()); break;
    case DCMOBJECT_NONE: break;
    }
}
