/*
 * Moves an element's whole value in and out as bytes. valueVr() settles the representation, and
 * both directions then take one of three ways: string calls for text, typed arrays for pixel and
 * overlay data, and DCMTK's generic access for the rest. Binary values are little-endian for the
 * caller, and sequences are refused.
 */
#include "dicomkit/internal/RawValue.h"

#include "dicomkit/internal/ValueAccess.h"

#include <dcmtk/dcmdata/dcswap.h>

#include <cstring>

namespace dicomkit {

namespace {

// DCMTK keeps the generic byte access of elements protected; these reach it through
// pointers to the inherited members.
struct ElementBytes : DcmElement {
    static OFCondition put(DcmElement& element, const void* value, Uint32 length)
    {
        // Naming the member through the derived struct passes the access check, yet the pointer's
        // type belongs to DcmElement, so it works on any element and no ElementBytes object is
        // needed.
        return (element.*(&ElementBytes::putValue))(value, length);
    }
    static void* get(DcmElement& element, E_ByteOrder order)
    {
        return (element.*(&ElementBytes::getValue))(order);
    }
};

// The size of the unit that is swapped, not of a whole value: an AT value has 4 bytes but is a
// pair of 16-bit numbers, hence 2. A width of 1 means no swapping.
size_t widthOf(DcmEVR vr)
{
    switch (vr) {
    case EVR_US: case EVR_SS: case EVR_OW: case EVR_AT: return 2;
    case EVR_UL: case EVR_SL: case EVR_FL: case EVR_OF: case EVR_OL: return 4;
    case EVR_FD: case EVR_OD: case EVR_SV: case EVR_UV: case EVR_OV: return 8;
    default: return 1;
    }
}

bool isPixel(DcmElement* element)
{
    return element->ident() == EVR_PixelData || element->ident() == EVR_OverlayData;
}

} // namespace

DcmEVR valueVr(DcmElement* element)
{
    DcmEVR vr = element->ident();
    // For these classes ident() gives DCMTK's internal type, so the real representation comes from
    // getVR(), with everything but OW taken as OB.
    if (isPixel(element)) {
        vr = element->getVR();
        if (vr != EVR_OW)
            vr = EVR_OB;
    }
    return vr;
}

MC_STATUS putRawValue(DcmElement* element, const unsigned char* data, size_t length)
{
    // The highest even 32-bit number; 0xFFFFFFFF marks an undefined length in DICOM.
    if (length > 0xFFFFFFFEu)
        return MC_INVALID_LENGTH;
    const DcmEVR vr = valueVr(element);
    if (vr == EVR_SQ || vr == EVR_pixelSQ)
        return MC_INCOMPATIBLE_VR;
    const Uint32 size = static_cast<Uint32>(length);
    if (isTextVr(vr))
        return element->putString(reinterpret_cast<const char*>(data), size).good() ? MC_NORMAL_COMPLETION
                                                                                  : MC_INVALID_VALUE_FOR_VR;
    const size_t width = widthOf(vr);
    // Only whole units are accepted: 6 bytes are three US values but are refused for FL, whose
    // width is 4.
    if (length % width != 0)
        return MC_INVALID_LENGTH;
    OFCondition cond;
    if (isPixel(element)) {
        if (vr == EVR_OW) {
            // The copy gives aligned words that can be swapped in place without touching the
            // caller's bytes.
            std::vector<Uint16> words(length / 2);
            if (length > 0)
                memcpy(words.data(), data, length);
            swapIfNecessary(gLocalByteOrder, EBO_LittleEndian, words.data(), size, 2);
            cond = element->putUint16Array(words.data(), static_cast<unsigned long>(words.size()));
        } else {
            cond = element->putUint8Array(data, size);
        }
    } else {
        std::vector<unsigned char> host(data, data + length);
        if (width > 1)
            swapIfNecessary(gLocalByteOrder, EBO_LittleEndian, host.data(), size, width);
        // No bytes means a null pointer and length 0, which empties the element.
        cond = ElementBytes::put(*element, host.empty() ? nullptr : host.data(), size);
    }
    return cond.good() ? MC_NORMAL_COMPLETION : MC_INVALID_VALUE_FOR_VR;
}

MC_STATUS rawValue(DcmElement* element, const unsigned char*& data, size_t& length, std::vector<unsigned char>& scratch)
{
    const DcmEVR vr = valueVr(element);
    if (vr == EVR_SQ || vr == EVR_pixelSQ)
        return MC_INCOMPATIBLE_VR;
    data = nullptr;
    // An empty value is a success with null data and length 0, so callers must look at the length
    // before reading.
    length = element->getLength();
    if (length == 0)
        return MC_NORMAL_COMPLETION;
    if (isTextVr(vr)) {
        // The text's own length: a value read with its padding byte has it removed,
        // which getLength() still counts.
        char* text = nullptr;
        Uint32 textLength = 0;
        if (element->getString(text, textLength).bad() || text == nullptr)
            return MC_SYSTEM_ERROR;
        data = reinterpret_cast<const unsigned char*>(text);
        length = textLength;
        return MC_NORMAL_COMPLETION;
    }
    void* value = nullptr;
    if (isPixel(element)) {
        if (vr == EVR_OW) {
            Uint16* words = nullptr;
            if (element->getUint16Array(words).bad())
                return MC_SYSTEM_ERROR;
            value = words;
        } else {
            Uint8* bytes = nullptr;
            if (element->getUint8Array(bytes).bad())
                return MC_SYSTEM_ERROR;
            value = bytes;
        }
        // Typed arrays come in host order. On a big-endian host the swap is done in scratch, so
        // the element keeps its own order, and the result lasts only as long as scratch is
        // unchanged.
        if (widthOf(vr) > 1 && gLocalByteOrder != EBO_LittleEndian) {
            scratch.assign(static_cast<unsigned char*>(value), static_cast<unsigned char*>(value) + length);
            swapBytes(scratch.data(), static_cast<Uint32>(length), widthOf(vr));
            data = scratch.data();
            return MC_NORMAL_COMPLETION;
        }
    } else {
        // DCMTK swaps the element's own buffer to the order asked for and remembers it, so scratch
        // is not needed here.
        value = ElementBytes::get(*element, EBO_LittleEndian);
    }
    if (value == nullptr)
        return MC_SYSTEM_ERROR;
    data = static_cast<const unsigned char*>(value);
    return MC_NORMAL_COMPLETION;
}

} // namespace dicomkit
