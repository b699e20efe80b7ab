#include "Ambrel/object/private/DcmPrivateAttributes.h"

#include "Ambrel/TextConvert.h"
#include "Ambrel/object/handle/DcmAttributeName.h"
#include "Ambrel/object/items/DcmSequenceItems.h"
#include "Ambrel/object/large/DcmLargeValues.h"
#include "Ambrel/object/texts/DcmTextValues.h"
#include "dicomkit/McAttributes.h"
#include "dicomkit/McValues.h"

using ambrel::ToToolkit;

namespace {

constexpr int kPrivateTagNameBuffer = 257;

} // namespace

DCMRESULT DcmPrivateAttributes::AddPrivateAttribute(const CString& privateCreator, WORD group, BYTE elementByte,
                                                    MC_VR vr)
{
    return m_object.Report(
        MC_Add_Private_Attribute(m_object.Id(), ToToolkit(privateCreator).c_str(), group, elementByte, vr));
}

DCMRESULT DcmPrivateAttributes::AddPrivateBlock(const CString& privateCreator, WORD group)
{
    return m_object.Report(MC_Add_Private_Block(m_object.Id(), ToToolkit(privateCreator).c_str(), group));
}

DCMRESULT DcmPrivateAttributes::DeletePrivateAttribute(const CString& privateCreator, WORD group, BYTE elementByte)
{
    return m_object.Report(
        MC_Delete_Private_Attribute(m_object.Id(), ToToolkit(privateCreator).c_str(), group, elementByte));
}

DCMRESULT DcmPrivateAttributes::DeletePrivateBlock(const CString& privateCreator, WORD group)
{
    return m_object.Report(MC_Delete_Private_Block(m_object.Id(), ToToolkit(privateCreator).c_str(), group));
}

DCMRESULT DcmPrivateAttributes::SetValueRepresentation(const CString& privateCreator, WORD group, BYTE elementByte,
                                                       MC_VR vr)
{
    return m_object.Report(
        MC_Set_pValue_Representation(m_object.Id(), ToToolkit(privateCreator).c_str(), group, elementByte, vr));
}

DCMRESULT DcmPrivateAttributes::GetPrivateAttributeInfo(const CString& privateCreator, WORD group, BYTE elementByte,
                                                        MC_VR* vr, int* valueCount)
{
    return m_object.Report(
        MC_Get_pAttribute_Info(m_object.Id(), ToToolkit(privateCreator).c_str(), group, elementByte, vr, valueCount));
}

DCMRESULT DcmPrivateAttributes::GetValueCount(const CString& privateCreator, WORD group, BYTE elementByte,
                                              int* valueCount)
{
    return m_object.Report(
        MC_Get_pValue_Count(m_object.Id(), ToToolkit(privateCreator).c_str(), group, elementByte, valueCount));
}

DCMRESULT DcmPrivateAttributes::GetValueLength(const CString& privateCreator, WORD group, BYTE elementByte,
                                               int valueNumber, unsigned long* length)
{
    return m_object.Report(MC_Get_pValue_Length(m_object.Id(), ToToolkit(privateCreator).c_str(), group, elementByte,
                                                valueNumber, length));
}

DCMRESULT DcmPrivateAttributes::SetNullValue(const CString& privateCreator, WORD group, BYTE elementByte)
{
    return m_object.Report(MC_Set_pValue_To_NULL(m_object.Id(), ToToolkit(privateCreator).c_str(), group, elementByte));
}

DCMRESULT DcmPrivateAttributes::RemoveValue(const CString& privateCreator, WORD group, BYTE elementByte)
{
    return m_object.Report(
        MC_Set_pValue_To_Empty(m_object.Id(), ToToolkit(privateCreator).c_str(), group, elementByte));
}

DCMRESULT DcmPrivateAttributes::GetTagInfo(const CString& privateCreator, WORD group, BYTE elementByte, int bufferSize,
                                           char* name, MC_STATUS* pStatus)
{
    return ReportStatusTo(
        MC_Get_pTag_Info(ToToolkit(privateCreator).c_str(), group, elementByte, name, bufferSize, nullptr), pStatus);
}

DCMRESULT DcmPrivateAttributes::GetTagInfo(const CString& privateCreator, WORD group, BYTE elementByte, CString& name,
                                           MC_STATUS* pStatus)
{
    char buffer[kPrivateTagNameBuffer] = {};
    const DCMRESULT result = GetTagInfo(privateCreator, group, elementByte, kPrivateTagNameBuffer - 1, buffer, pStatus);
    name = ambrel::FromToolkit(buffer);
    return result;
}

DCMRESULT DcmPrivateAttributes::SetValue(const CString& privateCreator, WORD group, BYTE elementByte, MC_DT type,
                                         const void* value)
{
    return m_object.Report(
        MC_Set_pValue(m_object.Id(), ToToolkit(privateCreator).c_str(), group, elementByte, type, value));
}

DCMRESULT DcmPrivateAttributes::SetNextValue(const CString& privateCreator, WORD group, BYTE elementByte, MC_DT type,
                                             const void* value)
{
    return m_object.Report(
        MC_Set_Next_pValue(m_object.Id(), ToToolkit(privateCreator).c_str(), group, elementByte, type, value));
}

DCMRESULT DcmPrivateAttributes::GetValue(const CString& privateCreator, WORD group, BYTE elementByte, MC_DT type,
                                         int bufferSize, void* value, int* length)
{
    return m_object.Report(MC_Get_pValue(m_object.Id(), ToToolkit(privateCreator).c_str(), group, elementByte, type,
                                         bufferSize, value, length));
}

DCMRESULT DcmPrivateAttributes::GetNextValue(const CString& privateCreator, WORD group, BYTE elementByte, MC_DT type,
                                             int bufferSize, void* value, int* length)
{
    return m_object.Report(MC_Get_Next_pValue(m_object.Id(), ToToolkit(privateCreator).c_str(), group, elementByte,
                                              type, bufferSize, value, length));
}

DCMRESULT DcmPrivateAttributes::GetValue(const CString& privateCreator, WORD group, BYTE elementByte, int bufferSize,
                                         void* buffer, int* length)
{
    return m_object.Report(MC_Get_pValue_To_Buffer(m_object.Id(), ToToolkit(privateCreator).c_str(), group, elementByte,
                                                   bufferSize, buffer, length));
}

DCMRESULT DcmPrivateAttributes::SetValue(const CString& privateCreator, WORD group, BYTE elementByte, const char* text,
                                         int nNLS)
{
    return DcmTextValues(m_object).SetText(DcmAttributeName::Private(privateCreator, group, elementByte), false, text,
                                           nullptr, nNLS);
}

DCMRESULT DcmPrivateAttributes::SetValue(const CString& privateCreator, WORD group, BYTE elementByte,
                                         const wchar_t* text, int nNLS)
{
    return DcmTextValues(m_object).SetText(DcmAttributeName::Private(privateCreator, group, elementByte), false,
                                           nullptr, text, nNLS);
}

DCMRESULT DcmPrivateAttributes::SetValue(const CString& privateCreator, WORD group, BYTE elementByte,
                                         const CString& text, int nNLS)
{
    return DcmTextValues(m_object).SetText(DcmAttributeName::Private(privateCreator, group, elementByte), false,
                                           nullptr, text.GetString(), nNLS);
}

DCMRESULT DcmPrivateAttributes::SetNextValue(const CString& privateCreator, WORD group, BYTE elementByte,
                                             const char* text, int nNLS)
{
    return DcmTextValues(m_object).SetText(DcmAttributeName::Private(privateCreator, group, elementByte), true, text,
                                           nullptr, nNLS);
}

DCMRESULT DcmPrivateAttributes::SetNextValue(const CString& privateCreator, WORD group, BYTE elementByte,
                                             const wchar_t* text, int nNLS)
{
    return DcmTextValues(m_object).SetText(DcmAttributeName::Private(privateCreator, group, elementByte), true, nullptr,
                                           text, nNLS);
}

DCMRESULT DcmPrivateAttributes::SetNextValue(const CString& privateCreator, WORD group, BYTE elementByte,
                                             const CString& text, int nNLS)
{
    return DcmTextValues(m_object).SetText(DcmAttributeName::Private(privateCreator, group, elementByte), true, nullptr,
                                           text.GetString(), nNLS);
}

DCMRESULT DcmPrivateAttributes::GetValue(const CString& privateCreator, WORD group, BYTE elementByte, CString& value,
                                         int nNLS)
{
    return DcmTextValues(m_object).GetText(DcmAttributeName::Private(privateCreator, group, elementByte), false, value,
                                           nNLS);
}

DCMRESULT DcmPrivateAttributes::GetValue(const CString& privateCreator, WORD group, BYTE elementByte, int bufferSize,
                                         char* buffer, int nNLS)
{
    return DcmTextValues(m_object).GetText(DcmAttributeName::Private(privateCreator, group, elementByte), false,
                                           bufferSize, buffer, nNLS);
}

DCMRESULT DcmPrivateAttributes::GetNextValue(const CString& privateCreator, WORD group, BYTE elementByte,
                                             CString& value, int nNLS)
{
    return DcmTextValues(m_object).GetText(DcmAttributeName::Private(privateCreator, group, elementByte), true, value,
                                           nNLS);
}

DCMRESULT DcmPrivateAttributes::GetNextValue(const CString& privateCreator, WORD group, BYTE elementByte,
                                             int bufferSize, char* buffer, int nNLS)
{
    return DcmTextValues(m_object).GetText(DcmAttributeName::Private(privateCreator, group, elementByte), true,
                                           bufferSize, buffer, nNLS);
}

DCMRESULT DcmPrivateAttributes::SetValue(const CString& privateCreator, WORD group, BYTE elementByte, CDcmItem* item)
{
    return DcmSequenceItems(m_object).SetItem(DcmAttributeName::Private(privateCreator, group, elementByte), false,
                                              item);
}

DCMRESULT DcmPrivateAttributes::SetNextValue(const CString& privateCreator, WORD group, BYTE elementByte,
                                             CDcmItem* item)
{
    return DcmSequenceItems(m_object).SetItem(DcmAttributeName::Private(privateCreator, group, elementByte), true,
                                              item);
}

DCMRESULT DcmPrivateAttributes::GetValue(const CString& privateCreator, WORD group, BYTE elementByte, CDcmItem* item)
{
    return DcmSequenceItems(m_object).GetItem(DcmAttributeName::Private(privateCreator, group, elementByte), false,
                                              item);
}

DCMRESULT DcmPrivateAttributes::GetNextValue(const CString& privateCreator, WORD group, BYTE elementByte,
                                             CDcmItem* item)
{
    return DcmSequenceItems(m_object).GetItem(DcmAttributeName::Private(privateCreator, group, elementByte), true,
                                              item);
}

DCMRESULT DcmPrivateAttributes::CreateItem(const CString& privateCreator, WORD group, BYTE elementByte,
                                           const CString& itemName, CDcmItem* item)
{
    return DcmSequenceItems(m_object).MakeItem(DcmAttributeName::Private(privateCreator, group, elementByte), false,
                                               itemName, item);
}

DCMRESULT DcmPrivateAttributes::CreateNextItem(const CString& privateCreator, WORD group, BYTE elementByte,
                                               const CString& itemName, CDcmItem* item)
{
    return DcmSequenceItems(m_object).MakeItem(DcmAttributeName::Private(privateCreator, group, elementByte), true,
                                               itemName, item);
}

DCMRESULT DcmPrivateAttributes::SetValue(const CString& privateCreator, WORD group, BYTE elementByte, void* userData,
                                         MC_VALUE_SUPPLY_FUNC supply)
{
    return DcmLargeValues(m_object).SetFromFunction(DcmAttributeName::Private(privateCreator, group, elementByte),
                                                    userData, supply);
}

DCMRESULT DcmPrivateAttributes::GetValue(const CString& privateCreator, WORD group, BYTE elementByte, void* userData,
                                         MC_VALUE_RECEIVE_FUNC receive)
{
    return DcmLargeValues(m_object).GetToFunction(DcmAttributeName::Private(privateCreator, group, elementByte),
                                                  userData, receive);
}

DCMRESULT DcmPrivateAttributes::SetValue(const CString& privateCreator, WORD group, BYTE elementByte, double value)
{
    return m_object.Report(
        MC_Set_pValue_From_Double(m_object.Id(), ToToolkit(privateCreator).c_str(), group, elementByte, value));
}

DCMRESULT DcmPrivateAttributes::SetNextValue(const CString& privateCreator, WORD group, BYTE elementByte, double value)
{
    return m_object.Report(
        MC_Set_Next_pValue_From_Double(m_object.Id(), ToToolkit(privateCreator).c_str(), group, elementByte, value));
}

DCMRESULT DcmPrivateAttributes::GetValue(const CString& privateCreator, WORD group, BYTE elementByte, double* value)
{
    return m_object.Report(
        MC_Get_pValue_To_Double(m_object.Id(), ToToolkit(privateCreator).c_str(), group, elementByte, value));
}

DCMRESULT DcmPrivateAttributes::GetNextValue(const CString& privateCreator, WORD group, BYTE elementByte, double* value)
{
    return m_object.Report(
        MC_Get_Next_pValue_To_Double(m_object.Id(), ToToolkit(privateCreator).c_str(), group, elementByte, value));
}

DCMRESULT DcmPrivateAttributes::SetValue(const CString& privateCreator, WORD group, BYTE elementByte, float value)
{
    return m_object.Report(
        MC_Set_pValue_From_Float(m_object.Id(), ToToolkit(privateCreator).c_str(), group, elementByte, value));
}

DCMRESULT DcmPrivateAttributes::SetNextValue(const CString& privateCreator, WORD group, BYTE elementByte, float value)
{
    return m_object.Report(
        MC_Set_Next_pValue_From_Float(m_object.Id(), ToToolkit(privateCreator).c_str(), group, elementByte, value));
}

DCMRESULT DcmPrivateAttributes::GetValue(const CString& privateCreator, WORD group, BYTE elementByte, float* value)
{
    return m_object.Report(
        MC_Get_pValue_To_Float(m_object.Id(), ToToolkit(privateCreator).c_str(), group, elementByte, value));
}

DCMRESULT DcmPrivateAttributes::GetNextValue(const CString& privateCreator, WORD group, BYTE elementByte, float* value)
{
    return m_object.Report(
        MC_Get_Next_pValue_To_Float(m_object.Id(), ToToolkit(privateCreator).c_str(), group, elementByte, value));
}

DCMRESULT DcmPrivateAttributes::SetValue(const CString& privateCreator, WORD group, BYTE elementByte, int value)
{
    return m_object.Report(
        MC_Set_pValue_From_Int(m_object.Id(), ToToolkit(privateCreator).c_str(), group, elementByte, value));
}

DCMRESULT DcmPrivateAttributes::SetNextValue(const CString& privateCreator, WORD group, BYTE elementByte, int value)
{
    return m_object.Report(
        MC_Set_Next_pValue_From_Int(m_object.Id(), ToToolkit(privateCreator).c_str(), group, elementByte, value));
}

DCMRESULT DcmPrivateAttributes::GetValue(const CString& privateCreator, WORD group, BYTE elementByte, int* value)
{
    return m_object.Report(
        MC_Get_pValue_To_Int(m_object.Id(), ToToolkit(privateCreator).c_str(), group, elementByte, value));
}

DCMRESULT DcmPrivateAttributes::GetNextValue(const CString& privateCreator, WORD group, BYTE elementByte, int* value)
{
    return m_object.Report(
        MC_Get_Next_pValue_To_Int(m_object.Id(), ToToolkit(privateCreator).c_str(), group, elementByte, value));
}

DCMRESULT DcmPrivateAttributes::SetValue(const CString& privateCreator, WORD group, BYTE elementByte, short value)
{
    return m_object.Report(
        MC_Set_pValue_From_ShortInt(m_object.Id(), ToToolkit(privateCreator).c_str(), group, elementByte, value));
}

DCMRESULT DcmPrivateAttributes::SetNextValue(const CString& privateCreator, WORD group, BYTE elementByte, short value)
{
    return m_object.Report(
        MC_Set_Next_pValue_From_ShortInt(m_object.Id(), ToToolkit(privateCreator).c_str(), group, elementByte, value));
}

DCMRESULT DcmPrivateAttributes::GetValue(const CString& privateCreator, WORD group, BYTE elementByte, short* value)
{
    return m_object.Report(
        MC_Get_pValue_To_ShortInt(m_object.Id(), ToToolkit(privateCreator).c_str(), group, elementByte, value));
}

DCMRESULT DcmPrivateAttributes::GetNextValue(const CString& privateCreator, WORD group, BYTE elementByte, short* value)
{
    return m_object.Report(
        MC_Get_Next_pValue_To_ShortInt(m_object.Id(), ToToolkit(privateCreator).c_str(), group, elementByte, value));
}

DCMRESULT DcmPrivateAttributes::SetValue(const CString& privateCreator, WORD group, BYTE elementByte, long value)
{
    return m_object.Report(
        MC_Set_pValue_From_LongInt(m_object.Id(), ToToolkit(privateCreator).c_str(), group, elementByte, value));
}

DCMRESULT DcmPrivateAttributes::SetNextValue(const CString& privateCreator, WORD group, BYTE elementByte, long value)
{
    return m_object.Report(
        MC_Set_Next_pValue_From_LongInt(m_object.Id(), ToToolkit(privateCreator).c_str(), group, elementByte, value));
}

DCMRESULT DcmPrivateAttributes::GetValue(const CString& privateCreator, WORD group, BYTE elementByte, long* value)
{
    return m_object.Report(
        MC_Get_pValue_To_LongInt(m_object.Id(), ToToolkit(privateCreator).c_str(), group, elementByte, value));
}

DCMRESULT DcmPrivateAttributes::GetNextValue(const CString& privateCreator, WORD group, BYTE elementByte, long* value)
{
    return m_object.Report(
        MC_Get_Next_pValue_To_LongInt(m_object.Id(), ToToolkit(privateCreator).c_str(), group, elementByte, value));
}

DCMRESULT DcmPrivateAttributes::SetValue(const CString& privateCreator, WORD group, BYTE elementByte,
                                         unsigned int value)
{
    return m_object.Report(
        MC_Set_pValue_From_UInt(m_object.Id(), ToToolkit(privateCreator).c_str(), group, elementByte, value));
}

DCMRESULT DcmPrivateAttributes::SetNextValue(const CString& privateCreator, WORD group, BYTE elementByte,
                                             unsigned int value)
{
    return m_object.Report(
        MC_Set_Next_pValue_From_UInt(m_object.Id(), ToToolkit(privateCreator).c_str(), group, elementByte, value));
}

DCMRESULT DcmPrivateAttributes::GetValue(const CString& privateCreator, WORD group, BYTE elementByte,
                                         unsigned int* value)
{
    return m_object.Report(
        MC_Get_pValue_To_UInt(m_object.Id(), ToToolkit(privateCreator).c_str(), group, elementByte, value));
}

DCMRESULT DcmPrivateAttributes::GetNextValue(const CString& privateCreator, WORD group, BYTE elementByte,
                                             unsigned int* value)
{
    return m_object.Report(
        MC_Get_Next_pValue_To_UInt(m_object.Id(), ToToolkit(privateCreator).c_str(), group, elementByte, value));
}

DCMRESULT DcmPrivateAttributes::SetValue(const CString& privateCreator, WORD group, BYTE elementByte,
                                         unsigned short value)
{
    return m_object.Report(
        MC_Set_pValue_From_UShortInt(m_object.Id(), ToToolkit(privateCreator).c_str(), group, elementByte, value));
}

DCMRESULT DcmPrivateAttributes::SetNextValue(const CString& privateCreator, WORD group, BYTE elementByte,
                                             unsigned short value)
{
    return m_object.Report(
        MC_Set_Next_pValue_From_UShortInt(m_object.Id(), ToToolkit(privateCreator).c_str(), group, elementByte, value));
}

DCMRESULT DcmPrivateAttributes::GetValue(const CString& privateCreator, WORD group, BYTE elementByte,
                                         unsigned short* value)
{
    return m_object.Report(
        MC_Get_pValue_To_UShortInt(m_object.Id(), ToToolkit(privateCreator).c_str(), group, elementByte, value));
}

DCMRESULT DcmPrivateAttributes::GetNextValue(const CString& privateCreator, WORD group, BYTE elementByte,
                                             unsigned short* value)
{
    return m_object.Report(
        MC_Get_Next_pValue_To_UShortInt(m_object.Id(), ToToolkit(privateCreator).c_str(), group, elementByte, value));
}

DCMRESULT DcmPrivateAttributes::SetValue(const CString& privateCreator, WORD group, BYTE elementByte,
                                         unsigned long value)
{
    return m_object.Report(
        MC_Set_pValue_From_ULongInt(m_object.Id(), ToToolkit(privateCreator).c_str(), group, elementByte, value));
}

DCMRESULT DcmPrivateAttributes::SetNextValue(const CString& privateCreator, WORD group, BYTE elementByte,
                                             unsigned long value)
{
    return m_object.Report(
        MC_Set_Next_pValue_From_ULongInt(m_object.Id(), ToToolkit(privateCreator).c_str(), group, elementByte, value));
}

DCMRESULT DcmPrivateAttributes::GetValue(const CString& privateCreator, WORD group, BYTE elementByte,
                                         unsigned long* value)
{
    return m_object.Report(
        MC_Get_pValue_To_ULongInt(m_object.Id(), ToToolkit(privateCreator).c_str(), group, elementByte, value));
}

DCMRESULT DcmPrivateAttributes::GetNextValue(const CString& privateCreator, WORD group, BYTE elementByte,
                                             unsigned long* value)
{
    return m_object.Report(
        MC_Get_Next_pValue_To_ULongInt(m_object.Id(), ToToolkit(privateCreator).c_str(), group, elementByte, value));
}
