/*
 * Setters of DICOM attribute values for a message id, by tag or by private creator. Each public
 * function reduces its arguments to one shape, a tag or a PrivateName plus a flag for replace or
 * append, and passes them to setNumber, setString or setGeneric. Numbers are first widened to a
 * Number, so one write path serves all eight numeric types. setGeneric only picks the C type
 * behind the pointer and then joins the same two paths, which end in writeValue with a callback
 * that stores the value.
 */
#include "dicomkit/McValues.h"
#include "dicomkit/internal/Guard.h"

#include "dicomkit/internal/ValueCalls.h"

#include <type_traits>

using namespace dicomkit;

namespace {

// The floating-point test has to come first, because std::is_signed_v is also true for float and
// double and would send 2.5 through int64_t, losing the fraction. Signed and unsigned stay apart
// so that a short of -5 arrives as -5 and the largest unsigned long does not turn negative.
template <typename T>
Number toNumber(T value)
{
    if constexpr (std::is_floating_point_v<T>)
        return Number::fromReal(static_cast<double>(value));
    else if constexpr (std::is_signed_v<T>)
        return Number::fromSigned(static_cast<int64_t>(value));
    else
        return Number::fromUnsigned(static_cast<uint64_t>(value));
}

// In this file a call carries either a tag with a null name, or tag 0 with a name; the tag means
// nothing in the second case. The flag next goes both to writeValue and to the callback, and the
// two must agree on whether the value replaces or appends.
MC_STATUS setNumber(int msgId, unsigned long tag, const PrivateName* name, bool next, const Number& value)
{
    return writeValue(msgId, tag, name, next, [&](ObjectEntry& entry, DcmElement* element) {
        return writeNumber(entry, element, value, next);
    });
}

MC_STATUS setString(int msgId, unsigned long tag, const PrivateName* name, bool next, const char* value)
{
    // Tested before writeValue, so a null text returns without touching the message, whatever the
    // id or tag. An empty text is not null and goes on to be written.
    if (!value)
        return MC_NULL_POINTER_PARM;
    return writeValue(msgId, tag, name, next, [&](ObjectEntry& entry, DcmElement* element) {
        return writeText(entry, element, value, next);
    });
}

// The caller's type is trusted to match the object behind value: Int_Type with a pointer to a
// short would read beyond it.
MC_STATUS setGeneric(int msgId, unsigned long tag, const PrivateName* name, bool next, MC_DT type, const void* value)
{
    // Comes before the switch since the numeric cases dereference value; a null pointer is
    // therefore reported even when the type is unsupported too.
    if (!value)
        return MC_NULL_POINTER_PARM;
    switch (type) {
    case String_Type: return setString(msgId, tag, name, next, static_cast<const char*>(value));
    case Int_Type: return setNumber(msgId, tag, name, next, toNumber(*static_cast<const int*>(value)));
    case UInt_Type: return setNumber(msgId, tag, name, next, toNumber(*static_cast<const unsigned int*>(value)));
    case ShortInt_Type: return setNumber(msgId, tag, name, next, toNumber(*static_cast<const short*>(value)));
    case UShortInt_Type: return setNumber(msgId, tag, name, next, toNumber(*static_cast<const unsigned short*>(value)));
    case LongInt_Type: return setNumber(msgId, tag, name, next, toNumber(*static_cast<const long*>(value)));
    case ULongInt_Type: return setNumber(msgId, tag, name, next, toNumber(*static_cast<const unsigned long*>(value)));
    case Float_Type: return setNumber(msgId, tag, name, next, toNumber(*static_cast<const float*>(value)));
    case Double_Type: return setNumber(msgId, tag, name, next, toNumber(*static_cast<const double*>(value)));
    case Buffer_Type: break;   // raw bytes are read only
    }
    // Reached by Buffer_Type and by any type without a case above; nothing has been written by
    // then.
    return MC_INVALID_DATA_TYPE;
}

} // namespace

#define KIT_PRIVATE_ARGS const char *privateCreator, unsigned short group, unsigned char elementByte
// Needs the parameter names of KIT_PRIVATE_ARGS in scope and declares a local called name, whose
// address the setters pass on for the length of the call.
#define KIT_PRIVATE_NAME PrivateName name{privateCreator, group, elementByte}

// Suffix is pasted into the function names: (Int, int) yields MC_Set_Value_From_Int,
// MC_Set_Next_Value_From_Int and the two pValue forms. Suffix and Type must match the declarations
// in McValues.h.
#define KIT_NUMBER_SETTERS(Suffix, Type)                                                               \
    MC_STATUS MC_Set_Value_From_##Suffix(int msgId, unsigned long tag, Type value)                     \
    {                                                                                                  \
        return setNumber(msgId, tag, nullptr, false, toNumber(value));                                 \
    }                                                                                                  \
    MC_STATUS MC_Set_Next_Value_From_##Suffix(int msgId, unsigned long tag, Type value)                \
    {                                                                                                  \
        return setNumber(msgId, tag, nullptr, true, toNumber(value));                                  \
    }                                                                                                  \
    MC_STATUS MC_Set_pValue_From_##Suffix(int msgId, KIT_PRIVATE_ARGS, Type value)                     \
    {                                                                                                  \
        KIT_PRIVATE_NAME;                                                                              \
        return setNumber(msgId, 0, &name, false, toNumber(value));                                     \
    }                                                                                                  \
    MC_STATUS MC_Set_Next_pValue_From_##Suffix(int msgId, KIT_PRIVATE_ARGS, Type value)                \
    {                                                                                                  \
        KIT_PRIVATE_NAME;                                                                              \
        return setNumber(msgId, 0, &name, true, toNumber(value));                                      \
    }

KIT_NUMBER_SETTERS(Double, double)
KIT_NUMBER_SETTERS(Float, float)
KIT_NUMBER_SETTERS(Int, int)
KIT_NUMBER_SETTERS(ShortInt, short)
KIT_NUMBER_SETTERS(LongInt, long)
KIT_NUMBER_SETTERS(UInt, unsigned int)
KIT_NUMBER_SETTERS(UShortInt, unsigned short)
KIT_NUMBER_SETTERS(ULongInt, unsigned long)

MC_STATUS MC_Set_Value_From_String(int msgId, unsigned long tag, const char* value)
{
    return guarded([&]() -> MC_STATUS {
        return setString(msgId, tag, nullptr, false, value);
    });
}

MC_STATUS MC_Set_Next_Value_From_String(int msgId, unsigned long tag, const char* value)
{
    return guarded([&]() -> MC_STATUS {
        return setString(msgId, tag, nullptr, true, value);
    });
}

MC_STATUS MC_Set_pValue_From_String(int msgId, KIT_PRIVATE_ARGS, const char* value)
{
    return guarded([&]() -> MC_STATUS {
        // Built inside the guarded callback, so that its construction is covered as well as the
        // write.
        KIT_PRIVATE_NAME;
        return setString(msgId, 0, &name, false, value);
    });
}

MC_STATUS MC_Set_Next_pValue_From_String(int msgId, KIT_PRIVATE_ARGS, const char* value)
{
    return guarded([&]() -> MC_STATUS {
        KIT_PRIVATE_NAME;
        return setString(msgId, 0, &name, true, value);
    });
}

MC_STATUS MC_Set_Value(int msgId, unsigned long tag, MC_DT dataType, const void* value)
{
    // The callback captures by reference, which suits arguments that live until guarded hands back
    // the status.
    return guarded([&]() -> MC_STATUS {
        return setGeneric(msgId, tag, nullptr, false, dataType, value);
    });
}

MC_STATUS MC_Set_Next_Value(int msgId, unsigned long tag, MC_DT dataType, const void* value)
{
    return guarded([&]() -> MC_STATUS {
        return setGeneric(msgId, tag, nullptr, true, dataType, value);
    });
}

MC_STATUS MC_Set_pValue(int msgId, KIT_PRIVATE_ARGS, MC_DT dataType, const void* value)
{
    return guarded([&]() -> MC_STATUS {
        KIT_PRIVATE_NAME;
        return setGeneric(msgId, 0, &name, false, dataType, value);
    });
}

MC_STATUS MC_Set_Next_pValue(int msgId, KIT_PRIVATE_ARGS, MC_DT dataType, const void* value)
{
    return guarded([&]() -> MC_STATUS {
        KIT_PRIVATE_NAME;
        // Tag 0 is a filler here; the address of name is what selects the private attribute, and
        // true asks for an append.
        return setGeneric(msgId, 0, &name, true, dataType, value);
    });
}
