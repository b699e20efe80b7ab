/*
 * Holds and copies the two byte buffers of an attribute, each with a length that is never
 * negative. Assignment and the setters copy the bytes into storage of their own, while the
 * adopting methods take the caller's buffer over without a copy.
 */
#include "api/config/ParamAttribute.h"

#include <cstring>

namespace {

std::unique_ptr<unsigned char[]> CopyAttributeBuffer(const unsigned char* data, int length)
{
    if (data == nullptr)
        return nullptr;
    // A zero or negative length still yields a buffer, of no bytes, so an attribute with empty
    // data stays distinct from one whose data is null.
    const std::size_t bytes = length > 0 ? static_cast<std::size_t>(length) : 0;
    auto copy = std::make_unique<unsigned char[]>(bytes);
    if (bytes > 0)
        std::memcpy(copy.get(), data, bytes);
    return copy;
}

} // namespace

_PARAMATTRIBUTE::_PARAMATTRIBUTE(const _PARAMATTRIBUTE& other) { *this = other; }

_PARAMATTRIBUTE& _PARAMATTRIBUTE::operator=(const _PARAMATTRIBUTE& other)
{
    if (this == &other)
        return *this;
    nID = other.nID;
    SetValue(other.pValue.get(), other.nValueLength);
    SetAdditionalInfo(other.pAdditionalInfo.get(), other.nAdditionalInfoLength);
    return *this;
}

_PARAMATTRIBUTE::~_PARAMATTRIBUTE() { FreeBuffers(); }

void _PARAMATTRIBUTE::SetValue(const unsigned char* data, int length)
{
    pValue = CopyAttributeBuffer(data, length);
    nValueLength = pValue ? (length > 0 ? length : 0) : 0;
}

void _PARAMATTRIBUTE::SetAdditionalInfo(const unsigned char* data, int length)
{
    pAdditionalInfo = CopyAttributeBuffer(data, length);
    nAdditionalInfoLength = pAdditionalInfo ? (length > 0 ? length : 0) : 0;
}

// The buffer is released with delete[], so it must come from new[] and the caller must not free
// it.
void _PARAMATTRIBUTE::AdoptValue(unsigned char* data, int length)
{
    pValue.reset(data);
    nValueLength = data != nullptr && length > 0 ? length : 0;
}

void _PARAMATTRIBUTE::AdoptAdditionalInfo(unsigned char* data, int length)
{
    pAdditionalInfo.reset(data);
    nAdditionalInfoLength = data != nullptr && length > 0 ? length : 0;
}

void _PARAMATTRIBUTE::FreeBuffers()
{
    pValue.reset();
    pAdditionalInfo.reset();
}
