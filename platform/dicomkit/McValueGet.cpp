#include "dicomkit/McValues.h"
#include "dicomkit/internal/Guard.h"

#include "dicomkit/internal/ValueCalls.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <type_traits>

using namespace dicomkit;

namespace {

template <typename T>
MC_STATUS convertNumber(const Number& n, T* out)
{
    if constexpr (std::is_floating_point_v<T>) {
        double d = n.kind == Number::Signed ? static_cast<double>(n.s)
                 : n.kind == Number::Unsigned ? static_cast<double>(n.u) : n.d;
        if constexpr (std::is_same_v<T, float>)
            if (std::isfinite(d) && std::fabs(d) > std::numeric_limits<float>::max())
                return MC_INCOMPATIBLE_VALUE;
        *out = static_cast<T>(d);
        return MC_NORMAL_COMPLETION;
    } else {
        using L = std::numeric_limits<T>;
        switch (n.kind) {
        case Number::Signed:
            if constexpr (std::is_signed_v<T>) {
                if (n.s < static_cast<int64_t>(L::min()) || n.s > static_cast<int64_t>(L::max()))
                    return MC_INCOMPATIBLE_VALUE;
            } else {
                if (n.s < 0 || static_cast<uint64_t>(n.s) > static_cast<uint64_t>(L::max()))
                    return MC_INCOMPATIBLE_VALUE;
            }
            *out = static_cast<T>(n.s);
            return MC_NORMAL_COMPLETION;
        case Number::Unsigned:
            if (n.u > static_cast<uint64_t>(L::max()))
                return MC_INCOMPATIBLE_VALUE;
            *out = static_cast<T>(n.u);
            return MC_NORMAL_COMPLETION;
        case Number::Real: {
            // Decimal strings read as integers are cut toward zero.
            const double t = std::trunc(n.d);
            if (!std::isfinite(t) || t < static_cast<double>(L::min()) || t > static_cast<double>(L::max()))
                return MC_INCOMPATIBLE_VALUE;
            *out = static_cast<T>(t);
            return MC_NORMAL_COMPLETION;
        }
        }
        return MC_INCOMPATIBLE_VALUE;
    }
}

template <typename T>
MC_STATUS getNumber(int msgId, unsigned long tag, const PrivateName* name, bool next, T* out)
{
    if (!out)
        return MC_NULL_POINTER_PARM;
    return readValue(msgId, tag, name, next, [out](DcmElement* element, unsigned long pos) {
        if (elementVr(element) == EVR_SQ) {
            // A sequence value is an item id.
            if constexpr (std::is_integral_v<T> && sizeof(T) >= sizeof(int)) {
                int id = 0;
                const MC_STATUS status = readItem(element, pos, id);
                if (status == MC_NORMAL_COMPLETION)
                    *out = static_cast<T>(id);
                return status;
            }
            return MC_INCOMPATIBLE_VR;
        }
        Number n;
        const MC_STATUS status = readNumber(element, pos, n);
        return status == MC_NORMAL_COMPLETION ? convertNumber(n, out) : status;
    });
}

MC_STATUS getString(int msgId, unsigned long tag, const PrivateName* name, bool next, int bufferSize,
                    char* buffer, int* length = nullptr)
{
    if (!buffer)
        return MC_NULL_POINTER_PARM;
    return readValue(msgId, tag, name, next, [&](DcmElement* element, unsigned long pos) {
        std::string text;
        const MC_STATUS status = readText(element, pos, text);
        if (status != MC_NORMAL_COMPLETION)
            return status;
        if (length)
            *length = static_cast<int>(text.size());
        if (bufferSize < 0 || text.size() > static_cast<size_t>(bufferSize)) {
            if (bufferSize > 0)
                buffer[0] = '\0';
            return MC_BUFFER_TOO_SMALL;
        }
        std::memcpy(buffer, text.data(), text.size());
        if (text.size() < static_cast<size_t>(bufferSize))
            buffer[text.size()] = '\0';
        return MC_NORMAL_COMPLETION;
    });
}

MC_STATUS getBuffer(int msgId, unsigned long tag, const PrivateName* name, int bufferSize, void* buffer,
                    int* length)
{
    if (!buffer || !length)
        return MC_NULL_POINTER_PARM;
    *length = 0;
    return readValue(msgId, tag, name, false, [&](DcmElement* element, unsigned long) {
        if (elementVr(element) == EVR_SQ)
            return MC_INCOMPATIBLE_VR;
        const Uint32 bytes = element->getLengthField();
        if (bytes == DCM_UndefinedLength)
            return MC_INCOMPATIBLE_VR;   // encapsulated pixel data has no single byte block
        *length = static_cast<int>(bytes);
        if (bufferSize < 0 || bytes > static_cast<Uint32>(bufferSize))
            return MC_BUFFER_TOO_SMALL;
        if (element->getPartialValue(buffer, 0, bytes, nullptr, EBO_LittleEndian).bad())
            return MC_INCOMPATIBLE_VR;
        return MC_NORMAL_COMPLETION;
    });
}

template <typename T>
MC_STATUS getTyped(int msgId, unsigned long tag, const PrivateName* name, bool next, int bufferSize,
                   void* value, int* length)
{
    if (bufferSize < static_cast<int>(sizeof(T)))
        return MC_BUFFER_TOO_SMALL;
    const MC_STATUS status = getNumber(msgId, tag, name, next, static_cast<T*>(value));
    if (status == MC_NORMAL_COMPLETION && length)
        *length = sizeof(T);
    return status;
}

MC_STATUS getGeneric(int msgId, unsigned long tag, const PrivateName* name, bool next, MC_DT type,
                     int bufferSize, void* value, int* length)
{
    if (!value)
        return MC_NULL_POINTER_PARM;
    switch (type) {
    case String_Type: return getString(msgId, tag, name, next, bufferSize, static_cast<char*>(value), length);
    case Int_Type: return getTyped<int>(msgId, tag, name, next, bufferSize, value, length);
    case UInt_Type: return getTyped<unsigned int>(msgId, tag, name, next, bufferSize, value, length);
    case ShortInt_Type: return getTyped<short>(msgId, tag, name, next, bufferSize, value, length);
    case UShortInt_Type: return getTyped<unsigned short>(msgId, tag, name, next, bufferSize, value, length);
    case LongInt_Type: return getTyped<long>(msgId, tag, name, next, bufferSize, value, length);
    case ULongInt_Type: return getTyped<unsigned long>(msgId, tag, name, next, bufferSize, value, length);
    case Float_Type: return getTyped<float>(msgId, tag, name, next, bufferSize, value, length);
    case Double_Type: return getTyped<double>(msgId, tag, name, next, bufferSize, value, length);
    case Buffer_Type:
        if (next)
            return MC_INVALID_DATA_TYPE;
        {
            int got = 0;
            const MC_STATUS status = getBuffer(msgId, tag, name, bufferSize, value, &got);
            if (length)
                *length = got;
            return status;
        }
    }
    return MC_INVALID_DATA_TYPE;
}

} // namespace

#define KIT_PRIVATE_ARGS const char *privateCreator, unsigned short group, unsigned char elementByte
#define KIT_PRIVATE_NAME PrivateName name{privateCreator, group, elementByte}

#define KIT_NUMBER_GETTERS(Suffix, Type)                                                               \
    MC_STATUS MC_Get_Value_To_##Suffix(int msgId, unsigned long tag, Type* value)                      \
    {                                                                                                  \
        return getNumber(msgId, tag, nullptr, false, value);                                           \
    }                                                                                                  \
    MC_STATUS MC_Get_Next_Value_To_##Suffix(int msgId, unsigned long tag, Type* value)                 \
    {                                                                                                  \
        return getNumber(msgId, tag, nullptr, true, value);                                            \
    }                                                                                                  \
    MC_STATUS MC_Get_pValue_To_##Suffix(int msgId, KIT_PRIVATE_ARGS, Type* value)                      \
    {                                                                                                  \
        KIT_PRIVATE_NAME;                                                                              \
        return getNumber(msgId, 0, &name, false, value);                                               \
    }                                                                                                  \
    MC_STATUS MC_Get_Next_pValue_To_##Suffix(int msgId, KIT_PRIVATE_ARGS, Type* value)                 \
    {                                                                                                  \
        KIT_PRIVATE_NAME;                                                                              \
        return getNumber(msgId, 0, &name, true, value);                                                \
    }

KIT_NUMBER_GETTERS(Double, double)
KIT_NUMBER_GETTERS(Float, float)
KIT_NUMBER_GETTERS(Int, int)
KIT_NUMBER_GETTERS(ShortInt, short)
KIT_NUMBER_GETTERS(LongInt, long)
KIT_NUMBER_GETTERS(UInt, unsigned int)
KIT_NUMBER_GETTERS(UShortInt, unsigned short)
KIT_NUMBER_GETTERS(ULongInt, unsigned long)

MC_STATUS MC_Get_Value_To_String(int msgId, unsigned long tag, int bufferSize, char* buffer)
{
    return guarded([&]() -> MC_STATUS {
        return getString(msgId, tag, nullptr, false, bufferSize, buffer);
    });
}

MC_STATUS MC_Get_Next_Value_To_String(int msgId, unsigned long tag, int bufferSize, char* buffer)
{
    return guarded([&]() -> MC_STATUS {
        return getString(msgId, tag, nullptr, true, bufferSize, buffer);
    });
}

MC_STATUS MC_Get_pValue_To_String(int msgId, KIT_PRIVATE_ARGS, int bufferSize, char* buffer)
{
    return guarded([&]() -> MC_STATUS {
        KIT_PRIVATE_NAME;
        return getString(msgId, 0, &name, false, bufferSize, buffer);
    });
}

MC_STATUS MC_Get_Next_pValue_To_String(int msgId, KIT_PRIVATE_ARGS, int bufferSize, char* buffer)
{
    return guarded([&]() -> MC_STATUS {
        KIT_PRIVATE_NAME;
        return getString(msgId, 0, &name, true, bufferSize, buffer);
    });
}

MC_STATUS MC_Get_Value_To_Buffer(int msgId, unsigned long tag, int bufferSize, void* buffer, int* length)
{
    return guarded([&]() -> MC_STATUS {
        return getBuffer(msgId, tag, nullptr, bufferSize, buffer, length);
    });
}

MC_STATUS MC_Get_pValue_To_Buffer(int msgId, KIT_PRIVATE_ARGS, int bufferSize, void* buffer, int* length)
{
    return guarded([&]() -> MC_STATUS {
        KIT_PRIVATE_NAME;
        return getBuffer(msgId, 0, &name, bufferSize, buffer, length);
    });
}

MC_STATUS MC_Get_Value(int msgId, unsigned long tag, MC_DT dataType, int bufferSize, void* value, int* valueLength)
{
    return guarded([&]() -> MC_STATUS {
        return getGeneric(msgId, tag, nullptr, false, dataType, bufferSize, value, valueLength);
    });
}

MC_STATUS MC_Get_Next_Value(int msgId, unsigned long tag, MC_DT dataType, int bufferSize, void* value,
                            int* valueLength)
{
    return guarded([&]() -> MC_STATUS {
        return getGeneric(msgId, tag, nullptr, true, dataType, bufferSize, value, valueLength);
    });
}

MC_STATUS MC_Get_pValue(int msgId, KIT_PRIVATE_ARGS, MC_DT dataType, int bufferSize, void* value, int* valueLength)
{
    return guarded([&]() -> MC_STATUS {
        KIT_PRIVATE_NAME;
        return getGeneric(msgId, 0, &name, false, dataType, bufferSize, value, valueLength);
    });
}

MC_STATUS MC_Get_Next_pValue(int msgId, KIT_PRIVATE_ARGS, MC_DT dataType, int bufferSize, void* value,
                             int* valueLength)
{
    return guarded([&]() -> MC_STATUS {
        KIT_PRIVATE_NAME;
        return getGeneric(msgId, 0, &name, true, dataType, bufferSize, value, valueLength);
    });
}
