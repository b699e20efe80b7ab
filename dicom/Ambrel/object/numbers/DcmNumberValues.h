// Values of standard attributes as numbers, as raw toolkit data types and as raw bytes: the
// toolkit converts between the stored and the requested type (DS and IS texts are parsed,
// binary values widened or narrowed) and refuses a value it cannot convert.
#pragma once

#include "Ambrel/AmbrelExport.h"
#include "Ambrel/object/handle/DcmObjectHandle.h"
#include "dicomkit/McTypes.h"

#include <type_traits>

// What a number setter takes: a number, or an enumerator as its underlying number.
template <class T>
concept DcmNumberArgument = std::is_arithmetic_v<T> || std::is_enum_v<T>;
// Where a number getter writes.
template <class T>
concept DcmNumberTarget = std::is_arithmetic_v<T>;

class AMBREL_EXPORT DcmNumberValues {
public:
    explicit DcmNumberValues(const DcmObjectHandle& object) : m_object(object) {}

    // Values of a data type chosen at run time (MC_DT).
    DCMRESULT SetValue(unsigned long tag, MC_DT type, const void* value);
    DCMRESULT SetNextValue(unsigned long tag, MC_DT type, const void* value);
    DCMRESULT GetValue(unsigned long tag, MC_DT type, int bufferSize, void* value, int* length);
    DCMRESULT GetNextValue(unsigned long tag, MC_DT type, int bufferSize, void* value, int* length);
    // Raw value bytes.
    DCMRESULT GetValue(unsigned long tag, int bufferSize, void* buffer, int* length);

    // The first value (setting it replaces all values) and the next one (appended, or the
    // one after the value read last).
    DCMRESULT SetValue(unsigned long tag, double value);
    DCMRESULT SetNextValue(unsigned long tag, double value);
    DCMRESULT GetValue(unsigned long tag, double* value);
    DCMRESULT GetNextValue(unsigned long tag, double* value);
    DCMRESULT SetValue(unsigned long tag, float value);
    DCMRESULT SetNextValue(unsigned long tag, float value);
    DCMRESULT GetValue(unsigned long tag, float* value);
    DCMRESULT GetNextValue(unsigned long tag, float* value);
    DCMRESULT SetValue(unsigned long tag, int value);
    DCMRESULT SetNextValue(unsigned long tag, int value);
    DCMRESULT GetValue(unsigned long tag, int* value);
    DCMRESULT GetNextValue(unsigned long tag, int* value);
    DCMRESULT SetValue(unsigned long tag, short value);
    DCMRESULT SetNextValue(unsigned long tag, short value);
    DCMRESULT GetValue(unsigned long tag, short* value);
    DCMRESULT GetNextValue(unsigned long tag, short* value);
    DCMRESULT SetValue(unsigned long tag, long value);
    DCMRESULT SetNextValue(unsigned long tag, long value);
    DCMRESULT GetValue(unsigned long tag, long* value);
    DCMRESULT GetNextValue(unsigned long tag, long* value);
    DCMRESULT SetValue(unsigned long tag, unsigned int value);
    DCMRESULT SetNextValue(unsigned long tag, unsigned int value);
    DCMRESULT GetValue(unsigned long tag, unsigned int* value);
    DCMRESULT GetNextValue(unsigned long tag, unsigned int* value);
    DCMRESULT SetValue(unsigned long tag, unsigned short value);
    DCMRESULT SetNextValue(unsigned long tag, unsigned short value);
    DCMRESULT GetValue(unsigned long tag, unsigned short* value);
    DCMRESULT GetNextValue(unsigned long tag, unsigned short* value);
    DCMRESULT SetValue(unsigned long tag, unsigned long value);
    DCMRESULT SetNextValue(unsigned long tag, unsigned long value);
    DCMRESULT GetValue(unsigned long tag, unsigned long* value);
    DCMRESULT GetNextValue(unsigned long tag, unsigned long* value);

private:
    DcmObjectHandle m_object;
};
