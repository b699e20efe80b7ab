/*
 * Reads and writes numeric attribute values by handing each call to the toolkit function for that
 * C++ type and passing its status through Report. The handle member refers to the object's own id
 * and status, so the outcome of a call stays readable on the object afterwards. The overload is
 * picked from the argument's type, and no range check or conversion is done here. Nothing about
 * the current value is stored in this class either: which value a next call reads is known to the
 * toolkit.
 */
#include "Ambrel/object/numbers/DcmNumberValues.h"

#include "dicomkit/McValues.h"

// The value travels as an untyped pointer, so the compiler cannot check it: it must point to data
// of the kind that type names.
DCMRESULT DcmNumberValues::SetValue(unsigned long tag, MC_DT type, const void* value)
{
    return m_object.Report(MC_Set_Value(m_object.Id(), tag, type, value));
}

DCMRESULT DcmNumberValues::SetNextValue(unsigned long tag, MC_DT type, const void* value)
{
    return m_object.Report(MC_Set_Next_Value(m_object.Id(), tag, type, value));
}

// bufferSize must not exceed the room behind value, since it is the toolkit's only knowledge of
// that room.
DCMRESULT DcmNumberValues::GetValue(unsigned long tag, MC_DT type, int bufferSize, void* value, int* length)
{
    return m_object.Report(MC_Get_Value(m_object.Id(), tag, type, bufferSize, value, length));
}

DCMRESULT DcmNumberValues::GetNextValue(unsigned long tag, MC_DT type, int bufferSize, void* value, int* length)
{
    return m_object.Report(MC_Get_Next_Value(m_object.Id(), tag, type, bufferSize, value, length));
}

// Told apart from the typed form by its four arguments instead of five; no data type is given, and
// there is no next form of it.
DCMRESULT DcmNumberValues::GetValue(unsigned long tag, int bufferSize, void* buffer, int* length)
{
    return m_object.Report(MC_Get_Value_To_Buffer(m_object.Id(), tag, bufferSize, buffer, length));
}

// The argument's type selects the setter: 1.0 comes here, 1.0f goes to float and 1 to int. A long
// long matches no overload exactly and is ambiguous, so it needs a cast.
DCMRESULT DcmNumberValues::SetValue(unsigned long tag, double value)
{
    return m_object.Report(MC_Set_Value_From_Double(m_object.Id(), tag, value));
}

DCMRESULT DcmNumberValues::SetNextValue(unsigned long tag, double value)
{
    return m_object.Report(MC_Set_Next_Value_From_Double(m_object.Id(), tag, value));
}

// Pointers to different number types do not convert into each other, so the target variable must
// have exactly the type of one of the getters.
DCMRESULT DcmNumberValues::GetValue(unsigned long tag, double* value)
{
    return m_object.Report(MC_Get_Value_To_Double(m_object.Id(), tag, value));
}

// To walk through several values, call GetValue for the first and then this until it fails. The
// result says just success or failure; the status kept by Report tells why.
DCMRESULT DcmNumberValues::GetNextValue(unsigned long tag, double* value)
{
    return m_object.Report(MC_Get_Next_Value_To_Double(m_object.Id(), tag, value));
}

DCMRESULT DcmNumberValues::SetValue(unsigned long tag, float value)
{
    return m_object.Report(MC_Set_Value_From_Float(m_object.Id(), tag, value));
}

DCMRESULT DcmNumberValues::SetNextValue(unsigned long tag, float value)
{
    return m_object.Report(MC_Set_Next_Value_From_Float(m_object.Id(), tag, value));
}

DCMRESULT DcmNumberValues::GetValue(unsigned long tag, float* value)
{
    return m_object.Report(MC_Get_Value_To_Float(m_object.Id(), tag, value));
}

DCMRESULT DcmNumberValues::GetNextValue(unsigned long tag, float* value)
{
    return m_object.Report(MC_Get_Next_Value_To_Float(m_object.Id(), tag, value));
}

// Also takes bool, char and unscoped enumerators whose values promote to int.
DCMRESULT DcmNumberValues::SetValue(unsigned long tag, int value)
{
    return m_object.Report(MC_Set_Value_From_Int(m_object.Id(), tag, value));
}

DCMRESULT DcmNumberValues::SetNextValue(unsigned long tag, int value)
{
    return m_object.Report(MC_Set_Next_Value_From_Int(m_object.Id(), tag, value));
}

// DcmLargeValues reads the image dimensions and Number of Frames through this form. Check the
// result before using the target, as NumberOfFrames does.
DCMRESULT DcmNumberValues::GetValue(unsigned long tag, int* value)
{
    return m_object.Report(MC_Get_Value_To_Int(m_object.Id(), tag, value));
}

DCMRESULT DcmNumberValues::GetNextValue(unsigned long tag, int* value)
{
    return m_object.Report(MC_Get_Next_Value_To_Int(m_object.Id(), tag, value));
}

// Chosen for a variable of type short; a plain literal such as 5 is an int and needs a cast to
// come here.
DCMRESULT DcmNumberValues::SetValue(unsigned long tag, short value)
{
    return m_object.Report(MC_Set_Value_From_ShortInt(m_object.Id(), tag, value));
}

DCMRESULT DcmNumberValues::SetNextValue(unsigned long tag, short value)
{
    return m_object.Report(MC_Set_Next_Value_From_ShortInt(m_object.Id(), tag, value));
}

DCMRESULT DcmNumberValues::GetValue(unsigned long tag, short* value)
{
    return m_object.Report(MC_Get_Value_To_ShortInt(m_object.Id(), tag, value));
}

DCMRESULT DcmNumberValues::GetNextValue(unsigned long tag, short* value)
{
    return m_object.Report(MC_Get_Next_Value_To_ShortInt(m_object.Id(), tag, value));
}

// long is a type of its own even where it is as wide as int, as on Windows, so it needs its own
// overloads: 5L comes here and 5 does not.
DCMRESULT DcmNumberValues::SetValue(unsigned long tag, long value)
{
    return m_object.Report(MC_Set_Value_From_LongInt(m_object.Id(), tag, value));
}

DCMRESULT DcmNumberValues::SetNextValue(unsigned long tag, long value)
{
    return m_object.Report(MC_Set_Next_Value_From_LongInt(m_object.Id(), tag, value));
}

DCMRESULT DcmNumberValues::GetValue(unsigned long tag, long* value)
{
    return m_object.Report(MC_Get_Value_To_LongInt(m_object.Id(), tag, value));
}

DCMRESULT DcmNumberValues::GetNextValue(unsigned long tag, long* value)
{
    return m_object.Report(MC_Get_Next_Value_To_LongInt(m_object.Id(), tag, value));
}

// Keeps values above the int range positive: 3000000000 passed as a 32-bit int would arrive as
// -1294967296.
DCMRESULT DcmNumberValues::SetValue(unsigned long tag, unsigned int value)
{
    return m_object.Report(MC_Set_Value_From_UInt(m_object.Id(), tag, value));
}

DCMRESULT DcmNumberValues::SetNextValue(unsigned long tag, unsigned int value)
{
    return m_object.Report(MC_Set_Next_Value_From_UInt(m_object.Id(), tag, value));
}

DCMRESULT DcmNumberValues::GetValue(unsigned long tag, unsigned int* value)
{
    return m_object.Report(MC_Get_Value_To_UInt(m_object.Id(), tag, value));
}

DCMRESULT DcmNumberValues::GetNextValue(unsigned long tag, unsigned int* value)
{
    return m_object.Report(MC_Get_Next_Value_To_UInt(m_object.Id(), tag, value));
}

// Covers 32768 to 65535, which a short cannot hold: 40000 would become -25536.
DCMRESULT DcmNumberValues::SetValue(unsigned long tag, unsigned short value)
{
    return m_object.Report(MC_Set_Value_From_UShortInt(m_object.Id(), tag, value));
}

DCMRESULT DcmNumberValues::SetNextValue(unsigned long tag, unsigned short value)
{
    return m_object.Report(MC_Set_Next_Value_From_UShortInt(m_object.Id(), tag, value));
}

DCMRESULT DcmNumberValues::GetValue(unsigned long tag, unsigned short* value)
{
    return m_object.Report(MC_Get_Value_To_UShortInt(m_object.Id(), tag, value));
}

DCMRESULT DcmNumberValues::GetNextValue(unsigned long tag, unsigned short* value)
{
    return m_object.Report(MC_Get_Next_Value_To_UShortInt(m_object.Id(), tag, value));
}

// On Windows a DWORD is an unsigned long and so comes here.
DCMRESULT DcmNumberValues::SetValue(unsigned long tag, unsigned long value)
{
    return m_object.Report(MC_Set_Value_From_ULongInt(m_object.Id(), tag, value));
}

DCMRESULT DcmNumberValues::SetNextValue(unsigned long tag, unsigned long value)
{
    return m_object.Report(MC_Set_Next_Value_From_ULongInt(m_object.Id(), tag, value));
}

DCMRESULT DcmNumberValues::GetValue(unsigned long tag, unsigned long* value)
{
    return m_object.Report(MC_Get_Value_To_ULongInt(m_object.Id(), tag, value));
}

DCMRESULT DcmNumberValues::GetNextValue(unsigned long tag, unsigned long* value)
{
    return m_object.Report(MC_Get_Next_Value_To_ULongInt(m_object.Id(), tag, value));
}
