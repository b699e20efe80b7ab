#include "api/instance/LLutCopy.h"

#include "api/instance/LData.h"
#include "api/instance/LMlutTable.h"

#include <cstdint>

template <typename Source, typename Target>
void CLLutCopy::Copy(Source* source, Target* destination, bool extend)
{
    const int half = 1 << (bitsStored - 1);
    const int full = 1 << bitsStored;
    for (std::size_t i = 0; i < count; ++i) {
        int v = source[i];
        if (extend && v >= half) {
            v -= full;
            source[i] = static_cast<Source>(v);
        }
        const int out = table != nullptr ? table->At(v) : v;
        destination[i] = static_cast<Target>(out);
        if (out < minimum)
            minimum = out;
        if (out > maximum)
            maximum = out;
    }
}

bool CLLutCopy::Run(CLData& source, WORD* destination, DWORD destinationBytes)
{
    refused = false;
    std::size_t width = 0;
    if (bitsStored == 8)
        width = 1;
    else if (bitsStored >= 9 && bitsStored <= 16)
        width = 2;
    if (width == 0)
        return false;
    if (source.m_pPixels == nullptr || destination == nullptr || count > source.m_nPixelLength / width ||
        count > destinationBytes / width) {
        refused = true;
        return false;
    }
    void* target = destination;
    if (width == 1) {
        if (isSigned)
            Copy(reinterpret_cast<std::int8_t*>(source.m_pPixels), static_cast<std::int8_t*>(target), false);
        else
            Copy(source.m_pPixels, static_cast<std::uint8_t*>(target), false);
    } else if (isSigned) {
        Copy(reinterpret_cast<std::int16_t*>(source.m_pPixels), static_cast<std::int16_t*>(target),
             signExtend && bitsStored < 16);
    } else {
        Copy(reinterpret_cast<std::uint16_t*>(source.m_pPixels), static_cast<std::uint16_t*>(target), false);
    }
    return true;
}
