#include "Ambrel/DcmObjectCommon.h"

#include "Ambrel/TextConvert.h"
#include "dicomkit/McValues.h"

using ambrel::ToToolkit;

#define DCM_CREATOR ToToolkit(privateCreator).c_str(), group, elementByte

DCMRESULT CDcmObjectCommon::SetValue(unsigned long tag, double value)
{
    return SetStatus(MC_Set_Value_From_Double(m_nId, tag, value));
}

DCMRESULT CDcmObjectCommon::SetNextValue(unsigned long tag, double value)
{
    return SetStatus(MC_Set_Next_Value_From_Double(m_nId, tag, value));
}

DCMRESULT CDcmObjectCommon::GetValue(unsigned long tag, double* value)
{
    return SetStatus(MC_Get_Value_To_Double(m_nId, tag, value));
}

DCMRESULT CDcmObjectCommon::GetNextValue(unsigned long tag, double* value)
{
    return SetStatus(MC_Get_Next_Value_To_Double(m_nId, tag, value));
}

DCMRESULT CDcmObjectCommon::SetValue(const CString& privateCreator, WORD group, BYTE elementByte, double value)
{
    return SetStatus(MC_Set_pValue_From_Double(m_nId, DCM_CREATOR, value));
}

DCMRESULT CDcmObjectCommon::SetNextValue(const CString& privateCreator, WORD group, BYTE elementByte, double value)
{
    return SetStatus(MC_Set_Next_pValue_From_Double(m_nId, DCM_CREATOR, value));
}

DCMRESULT CDcmObjectCommon::GetValue(const CString& privateCreator, WORD group, BYTE elementByte, double* value)
{
    return SetStatus(MC_Get_pValue_To_Double(m_nId, DCM_CREATOR, value));
}

DCMRESULT CDcmObjectCommon::GetNextValue(const CString& privateCreator, WORD group, BYTE elementByte, double* value)
{
    return SetStatus(MC_Get_Next_pValue_To_Double(m_nId, DCM_CREATOR, value));
}

DCMRESULT CDcmObjectCommon::SetValue(unsigned long tag, float value)
{
    return SetStatus(MC_Set_Value_From_Float(m_nId, tag, value));
}

DCMRESULT CDcmObjectCommon::SetNextValue(unsigned long tag, float value)
{
    return SetStatus(MC_Set_Next_Value_From_Float(m_nId, tag, value));
}

DCMRESULT CDcmObjectCommon::GetValue(unsigned long tag, float* value)
{
    return SetStatus(MC_Get_Value_To_Float(m_nId, tag, value));
}

DCMRESULT CDcmObjectCommon::GetNextValue(unsigned long tag, float* value)
{
    return SetStatus(MC_Get_Next_Value_To_Float(m_nId, tag, value));
}

DCMRESULT CDcmObjectCommon::SetValue(const CString& privateCreator, WORD group, BYTE elementByte, float value)
{
    return SetStatus(MC_Set_pValue_From_Float(m_nId, DCM_CREATOR, value));
}

DCMRESULT CDcmObjectCommon::SetNextValue(const CString& privateCreator, WORD group, BYTE elementByte, float value)
{
    return SetStatus(MC_Set_Next_pValue_From_Float(m_nId, DCM_CREATOR, value));
}

DCMRESULT CDcmObjectCommon::GetValue(const CString& privateCreator, WORD group, BYTE elementByte, float* value)
{
    return SetStatus(MC_Get_pValue_To_Float(m_nId, DCM_CREATOR, value));
}

DCMRESULT CDcmObjectCommon::GetNextValue(const CString& privateCreator, WORD group, BYTE elementByte, float* value)
{
    return SetStatus(MC_Get_Next_pValue_To_Float(m_nId, DCM_CREATOR, value));
}

DCMRESULT CDcmObjectCommon::SetValue(unsigned long tag, int value)
{
    return SetStatus(MC_Set_Value_From_Int(m_nId, tag, value));
}

DCMRESULT CDcmObjectCommon::SetNextValue(unsigned long tag, int value)
{
    return SetStatus(MC_Set_Next_Value_From_Int(m_nId, tag, value));
}

DCMRESULT CDcmObjectCommon::GetValue(unsigned long tag, int* value)
{
    return SetStatus(MC_Get_Value_To_Int(m_nId, tag, value));
}

DCMRESULT CDcmObjectCommon::GetNextValue(unsigned long tag, int* value)
{
    return SetStatus(MC_Get_Next_Value_To_Int(m_nId, tag, value));
}

DCMRESULT CDcmObjectCommon::SetValue(const CString& privateCreator, WORD group, BYTE elementByte, int value)
{
    return SetStatus(MC_Set_pValue_From_Int(m_nId, DCM_CREATOR, value));
}

DCMRESULT CDcmObjectCommon::SetNextValue(const CString& privateCreator, WORD group, BYTE elementByte, int value)
{
    return SetStatus(MC_Set_Next_pValue_From_Int(m_nId, DCM_CREATOR, value));
}

DCMRESULT CDcmObjectCommon::GetValue(const CString& privateCreator, WORD group, BYTE elementByte, int* value)
{
    return SetStatus(MC_Get_pValue_To_Int(m_nId, DCM_CREATOR, value));
}

DCMRESULT CDcmObjectCommon::GetNextValue(const CString& privateCreator, WORD group, BYTE elementByte, int* value)
{
    return SetStatus(MC_Get_Next_pValue_To_Int(m_nId, DCM_CREATOR, value));
}

DCMRESULT CDcmObjectCommon::SetValue(unsigned long tag, short value)
{
    return SetStatus(MC_Set_Value_From_ShortInt(m_nId, tag, value));
}

DCMRESULT CDcmObjectCommon::SetNextValue(unsigned long tag, short value)
{
    return SetStatus(MC_Set_Next_Value_From_ShortInt(m_nId, tag, value));
}

DCMRESULT CDcmObjectCommon::GetValue(unsigned long tag, short* value)
{
    return SetStatus(MC_Get_Value_To_ShortInt(m_nId, tag, value));
}

DCMRESULT CDcmObjectCommon::GetNextValue(unsigned long tag, short* value)
{
    return SetStatus(MC_Get_Next_Value_To_ShortInt(m_nId, tag, value));
}

DCMRESULT CDcmObjectCommon::SetValue(const CString& privateCreator, WORD group, BYTE elementByte, short value)
{
    return SetStatus(MC_Set_pValue_From_ShortInt(m_nId, DCM_CREATOR, value));
}

DCMRESULT CDcmObjectCommon::SetNextValue(const CString& privateCreator, WORD group, BYTE elementByte, short value)
{
    return SetStatus(MC_Set_Next_pValue_From_ShortInt(m_nId, DCM_CREATOR, value));
}

DCMRESULT CDcmObjectCommon::GetValue(const CString& privateCreator, WORD group, BYTE elementByte, short* value)
{
    return SetStatus(MC_Get_pValue_To_ShortInt(m_nId, DCM_CREATOR, value));
}

DCMRESULT CDcmObjectCommon::GetNextValue(const CString& privateCreator, WORD group, BYTE elementByte, short* value)
{
    return SetStatus(MC_Get_Next_pValue_To_ShortInt(m_nId, DCM_CREATOR, value));
}

DCMRESULT CDcmObjectCommon::SetValue(unsigned long tag, long value)
{
    return SetStatus(MC_Set_Value_From_LongInt(m_nId, tag, value));
}

DCMRESULT CDcmObjectCommon::SetNextValue(unsigned long tag, long value)
{
    return SetStatus(MC_Set_Next_Value_From_LongInt(m_nId, tag, value));
}

DCMRESULT CDcmObjectCommon::GetValue(unsigned long tag, long* value)
{
    return SetStatus(MC_Get_Value_To_LongInt(m_nId, tag, value));
}

DCMRESULT CDcmObjectCommon::GetNextValue(unsigned long tag, long* value)
{
    return SetStatus(MC_Get_Next_Value_To_LongInt(m_nId, tag, value));
}

DCMRESULT CDcmObjectCommon::SetValue(const CString& privateCreator, WORD group, BYTE elementByte, long value)
{
    return SetStatus(MC_Set_pValue_From_LongInt(m_nId, DCM_CREATOR, value));
}

DCMRESULT CDcmObjectCommon::SetNextValue(const CString& privateCreator, WORD group, BYTE elementByte, long value)
{
    return SetStatus(MC_Set_Next_pValue_From_LongInt(m_nId, DCM_CREATOR, value));
}

DCMRESULT CDcmObjectCommon::GetValue(const CString& privateCreator, WORD group, BYTE elementByte, long* value)
{
    return SetStatus(MC_Get_pValue_To_LongInt(m_nId, DCM_CREATOR, value));
}

DCMRESULT CDcmObjectCommon::GetNextValue(const CString& privateCreator, WORD group, BYTE elementByte, long* value)
{
    return SetStatus(MC_Get_Next_pValue_To_LongInt(m_nId, DCM_CREATOR, value));
}

DCMRESULT CDcmObjectCommon::SetValue(unsigned long tag, unsigned int value)
{
    return SetStatus(MC_Set_Value_From_UInt(m_nId, tag, value));
}

DCMRESULT CDcmObjectCommon::SetNextValue(unsigned long tag, unsigned int value)
{
    return SetStatus(MC_Set_Next_Value_From_UInt(m_nId, tag, value));
}

DCMRESULT CDcmObjectCommon::GetValue(unsigned long tag, unsigned int* value)
{
    return SetStatus(MC_Get_Value_To_UInt(m_nId, tag, value));
}

DCMRESULT CDcmObjectCommon::GetNextValue(unsigned long tag, unsigned int* value)
{
    return SetStatus(MC_Get_Next_Value_To_UInt(m_nId, tag, value));
}

DCMRESULT CDcmObjectCommon::SetValue(const CString& privateCreator, WORD group, BYTE elementByte, unsigned int value)
{
    return SetStatus(MC_Set_pValue_From_UInt(m_nId, DCM_CREATOR, value));
}

DCMRESULT CDcmObjectCommon::SetNextValue(const CString& privateCreator, WORD group, BYTE elementByte, unsigned int value)
{
    return SetStatus(MC_Set_Next_pValue_From_UInt(m_nId, DCM_CREATOR, value));
}

DCMRESULT CDcmObjectCommon::GetValue(const CString& privateCreator, WORD group, BYTE elementByte, unsigned int* value)
{
    return SetStatus(MC_Get_pValue_To_UInt(m_nId, DCM_CREATOR, value));
}

DCMRESULT CDcmObjectCommon::GetNextValue(const CString& privateCreator, WORD group, BYTE elementByte, unsigned int* value)
{
    return SetStatus(MC_Get_Next_pValue_To_UInt(m_nId, DCM_CREATOR, value));
}

DCMRESULT CDcmObjectCommon::SetValue(unsigned long tag, unsigned short value)
{
    return SetStatus(MC_Set_Value_From_UShortInt(m_nId, tag, value));
}

DCMRESULT CDcmObjectCommon::SetNextValue(unsigned long tag, unsigned short value)
{
    return SetStatus(MC_Set_Next_Value_From_UShortInt(m_nId, tag, value));
}

DCMRESULT CDcmObjectCommon::GetValue(unsigned long tag, unsigned short* value)
{
    return SetStatus(MC_Get_Value_To_UShortInt(m_nId, tag, value));
}

DCMRESULT CDcmObjectCommon::GetNextValue(unsigned long tag, unsigned short* value)
{
    return SetStatus(MC_Get_Next_Value_To_UShortInt(m_nId, tag, value));
}

DCMRESULT CDcmObjectCommon::SetValue(const CString& privateCreator, WORD group, BYTE elementByte, unsigned short value)
{
    return SetStatus(MC_Set_pValue_From_UShortInt(m_nId, DCM_CREATOR, value));
}

DCMRESULT CDcmObjectCommon::SetNextValue(const CString& privateCreator, WORD group, BYTE elementByte, unsigned short value)
{
    return SetStatus(MC_Set_Next_pValue_From_UShortInt(m_nId, DCM_CREATOR, value));
}

DCMRESULT CDcmObjectCommon::GetValue(const CString& privateCreator, WORD group, BYTE elementByte, unsigned short* value)
{
    return SetStatus(MC_Get_pValue_To_UShortInt(m_nId, DCM_CREATOR, value));
}

DCMRESULT CDcmObjectCommon::GetNextValue(const CString& privateCreator, WORD group, BYTE elementByte, unsigned short* value)
{
    return SetStatus(MC_Get_Next_pValue_To_UShortInt(m_nId, DCM_CREATOR, value));
}

DCMRESULT CDcmObjectCommon::SetValue(unsigned long tag, unsigned long value)
{
    return SetStatus(MC_Set_Value_From_ULongInt(m_nId, tag, value));
}

DCMRESULT CDcmObjectCommon::SetNextValue(unsigned long tag, unsigned long value)
{
    return SetStatus(MC_Set_Next_Value_From_ULongInt(m_nId, tag, value));
}

DCMRESULT CDcmObjectCommon::GetValue(unsigned long tag, unsigned long* value)
{
    return SetStatus(MC_Get_Value_To_ULongInt(m_nId, tag, value));
}

DCMRESULT CDcmObjectCommon::GetNextValue(unsigned long tag, unsigned long* value)
{
    return SetStatus(MC_Get_Next_Value_To_ULongInt(m_nId, tag, value));
}

DCMRESULT CDcmObjectCommon::SetValue(const CString& privateCreator, WORD group, BYTE elementByte, unsigned long value)
{
    return SetStatus(MC_Set_pValue_From_ULongInt(m_nId, DCM_CREATOR, value));
}

DCMRESULT CDcmObjectCommon::SetNextValue(const CString& privateCreator, WORD group, BYTE elementByte, unsigned long value)
{
    return SetStatus(MC_Set_Next_pValue_From_ULongInt(m_nId, DCM_CREATOR, value));
}

DCMRESULT CDcmObjectCommon::GetValue(const CString& privateCreator, WORD group, BYTE elementByte, unsigned long* value)
{
    return SetStatus(MC_Get_pValue_To_ULongInt(m_nId, DCM_CREATOR, value));
}

DCMRESULT CDcmObjectCommon::GetNextValue(const CString& privateCreator, WORD group, BYTE elementByte, unsigned long* value)
{
    return SetStatus(MC_Get_Next_pValue_To_ULongInt(m_nId, DCM_CREATOR, value));
}

DCMRESULT CDcmObjectCommon::SetValue(unsigned long tag, MC_DT type, const void* value)
{
    return SetStatus(MC_Set_Value(m_nId, tag, type, value));
}

DCMRESULT CDcmObjectCommon::SetNextValue(unsigned long tag, MC_DT type, const void* value)
{
    return SetStatus(MC_Set_Next_Value(m_nId, tag, type, value));
}

DCMRESULT CDcmObjectCommon::GetValue(unsigned long tag, MC_DT type, int bufferSize, void* value, int* length)
{
    return SetStatus(MC_Get_Value(m_nId, tag, type, bufferSize, value, length));
}

DCMRESULT CDcmObjectCommon::GetNextValue(unsigned long tag, MC_DT type, int bufferSize, void* value, int* length)
{
    return SetStatus(MC_Get_Next_Value(m_nId, tag, type, bufferSize, value, length));
}

DCMRESULT CDcmObjectCommon::SetValue(const CString& privateCreator, WORD group, BYTE elementByte, MC_DT type, const void* value)
{
    return SetStatus(MC_Set_pValue(m_nId, DCM_CREATOR, type, value));
}

DCMRESULT CDcmObjectCommon::SetNextValue(const CString& privateCreator, WORD group, BYTE elementByte, MC_DT type, const void* value)
{
    return SetStatus(MC_Set_Next_pValue(m_nId, DCM_CREATOR, type, value));
}

DCMRESULT CDcmObjectCommon::GetValue(const CString& privateCreator, WORD group, BYTE elementByte, MC_DT type, int bufferSize, void* value, int* length)
{
    return SetStatus(MC_Get_pValue(m_nId, DCM_CREATOR, type, bufferSize, value, length));
}

DCMRESULT CDcmObjectCommon::GetNextValue(const CString& privateCreator, WORD group, BYTE elementByte, MC_DT type, int bufferSize, void* value, int* length)
{
    return SetStatus(MC_Get_Next_pValue(m_nId, DCM_CREATOR, type, bufferSize, value, length));
}

DCMRESULT CDcmObjectCommon::GetValue(unsigned long tag, int bufferSize, void* buffer, int* length)
{
    return SetStatus(MC_Get_Value_To_Buffer(m_nId, tag, bufferSize, buffer, length));
}

DCMRESULT CDcmObjectCommon::GetValue(const CString& privateCreator, WORD group, BYTE elementByte, int bufferSize, void* buffer, int* length)
{
    return SetStatus(MC_Get_pValue_To_Buffer(m_nId, DCM_CREATOR, bufferSize, buffer, length));
}
