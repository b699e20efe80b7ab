#include "dicomkit/McValueFunction.h"
#include "dicomkit/internal/Guard.h"

#include "dicomkit/internal/Encapsulated.h"
#include "dicomkit/internal/ObjectExtras.h"
#include "dicomkit/internal/RawValue.h"
#include "dicomkit/internal/ValueCalls.h"
#include "dicomkit/internal/XferTable.h"
#include "dicomkit/internal/ListWalk.h"

#include <dcmtk/dcmdata/dcdeftag.h>
#include <dcmtk/dcmdata/dcpxitem.h>

#include <cstring>

using namespace dicomkit;

namespace {

constexpr size_t kPieceSize = 262144;      // bytes handed to a receive function at once
constexpr int kMaxEmptyPieces = 65536;     // a supply function that gives nothing this often is stuck

bool isPixelDataTag(uint32_t tag)
{
    return tag == 0x7FE00010u;
}

// The syntax an encapsulated value is labelled with: the object's own when it is an
// encapsulated one; otherwise a stand-in that writing relabels to the syntax written.
E_TransferSyntax encapsulationLabel(const ObjectEntry& entry)
{
    E_TransferSyntax xfer = EXS_Unknown;
    OFString uid;
    if (entry.meta != nullptr && entry.meta->findAndGetOFString(DCM_TransferSyntaxUID, uid).good())
        xfer = DcmXfer(uid.c_str()).getXfer();
    if (!DcmXfer(xfer).isEncapsulated())
        xfer = xferFromCode(entry.transferSyntax);
    return DcmXfer(xfer).isEncapsulated() ? xfer : EXS_JPEGProcess14SV1;
}

// Collects what a supply function gives, with the registry lock let go meanwhile.
MC_STATUS collect(RegistryLock& lock, int msgId, uint32_t tag, void* userInfo,
                  MC_VALUE_SUPPLY_FUNC function, std::vector<unsigned char>& bytes)
{
    bytes.clear();
    int isLast = 0;
    int empty = 0;
    lock.unlock();
    MC_STATUS status = MC_NORMAL_COMPLETION;
    for (int first = 1; !isLast; first = 0) {
        int size = 0;
        void* buffer = nullptr;
        if (function(msgId, tag, first, userInfo, &size, &buffer, &isLast) != MC_NORMAL_COMPLETION) {
            status = MC_CANNOT_COMPLY;
            break;
        }
        if (size < 0 || (size > 0 && buffer == nullptr)) {
            status = MC_INVALID_LENGTH;
            break;
        }
        if (size == 0 && !isLast && ++empty > kMaxEmptyPieces) {
            status = MC_CANNOT_COMPLY;
            break;
        }
        if (bytes.size() + static_cast<size_t>(size) > 0xFFFFFFF0u) {
            status = MC_INVALID_LENGTH;
            break;
        }
        const auto* data = static_cast<const unsigned char*>(buffer);
        bytes.insert(bytes.end(), data, data + size);
    }
    lock.lock();
    return status;
}

// Hands pieces to a receive function, with the registry lock let go meanwhile.
MC_STATUS handOut(RegistryLock& lock, int msgId, uint32_t tag, void* userInfo,
                  MC_VALUE_RECEIVE_FUNC function, const std::vector<StreamPiece>& pieces)
{
    lock.unlock();
    MC_STATUS status = MC_NORMAL_COMPLETION;
    if (pieces.empty()) {
        if (function(msgId, tag, userInfo, 0, nullptr, 1, 1) != MC_NORMAL_COMPLETION)
            status = MC_CANNOT_COMPLY;
    }
    for (size_t i = 0; i < pieces.size() && status == MC_NORMAL_COMPLETION; ++i) {
        const int last = i + 1 == pieces.size() ? 1 : 0;
        if (function(msgId, tag, userInfo, static_cast<int>(pieces[i].length),
                     const_cast<unsigned char*>(pieces[i].data), i == 0 ? 1 : 0, last) != MC_NORMAL_COMPLETION)
            status = MC_CANNOT_COMPLY;
    }
    lock.lock();
    return status;
}

std::vector<StreamPiece> split(const unsigned char* data, size_t length)
{
    std::vector<StreamPiece> pieces;
    for (size_t pos = 0; pos < length; pos += kPieceSize)
        pieces.push_back({data + pos, std::min(kPieceSize, length - pos)});
    return pieces;
}

MC_STATUS setEncapsulatedBytes(ObjectEntry& entry, DcmElement* element, const std::vector<unsigned char>& bytes)
{
    auto* pixel = dynamic_cast<DcmPixelData*>(element);
    if (pixel == nullptr)
        return MC_INCOMPATIBLE_VR;
    MC_STATUS status = MC_NORMAL_COMPLETION;
    DcmPixelSequence* sequence = parseItemStream(bytes.data(), bytes.size(), status);
    if (sequence == nullptr)
        return status;
    Registry::instance().forget(element);
    pixel->putOriginalRepresentation(encapsulationLabel(entry), nullptr, sequence);
    return MC_NORMAL_COMPLETION;
}

MC_STATUS setFromFunction(int msgId, unsigned long tagIn, const PrivateName* name, void* userInfo,
                          MC_VALUE_SUPPLY_FUNC function)
{
    if (function == nullptr)
        return MC_NULL_POINTER_PARM;
    auto lock = Registry::lock();
    ObjectEntry* entry = nullptr;
    uint32_t tag = 0;
    DcmElement* element = nullptr;
    MC_STATUS status = locate(msgId, tagIn, name, entry, tag, element);
    if (status != MC_NORMAL_COMPLETION && status != MC_TAG_NOT_FOUND)
        return status;

    std::vector<unsigned char> bytes;
    status = collect(lock, msgId, tag, userInfo, function, bytes);
    if (status != MC_NORMAL_COMPLETION)
        return status;
    // The object may have changed while the function ran: look it up again.
    if ((status = Registry::instance().lookup(msgId, entry)) != MC_NORMAL_COMPLETION)
        return status;
    if (name != nullptr)
        status = resolvePrivate(*entry, name->creator, name->group, name->elementByte, true, tag);
    if (status != MC_NORMAL_COMPLETION)
        return status;
    if ((status = findOrCreate(*entry, tag, name ? name->creator : nullptr, element)) != MC_NORMAL_COMPLETION)
        return status;
    Registry::instance().unmarkNoValue(element);
    const bool encapsulated = bytes.size() >= 4 && bytes[0] == 0xFE && bytes[1] == 0xFF && bytes[2] == 0x00
                              && bytes[3] == 0xE0;
    if (isPixelDataTag(tag) && encapsulated)
        return setEncapsulatedBytes(*entry, element, bytes);
    Registry::instance().forget(element);
    return putRawValue(element, bytes.data(), bytes.size());
}

MC_STATUS getToFunction(int msgId, unsigned long tagIn, const PrivateName* name, void* userInfo,
                        MC_VALUE_RECEIVE_FUNC function)
{
    if (function == nullptr)
        return MC_NULL_POINTER_PARM;
    auto lock = Registry::lock();
    ObjectEntry* entry = nullptr;
    uint32_t tag = 0;
    DcmElement* element = nullptr;
    MC_STATUS status = locate(msgId, tagIn, name, entry, tag, element);
    if (status != MC_NORMAL_COMPLETION)
        return status;
    if (Registry::instance().hasNoValueMark(element))
        return emptyStatus(element);

    std::vector<std::array<unsigned char, 8>> headers;
    std::vector<unsigned char> scratch;
    std::vector<StreamPiece> pieces;
    if (DcmPixelSequence* sequence = encapsulatedSequence(element)) {
        pieces = itemStreamPieces(*sequence, headers);
    } else {
        const unsigned char* data = nullptr;
        size_t length = 0;
        if ((status = rawValue(element, data, length, scratch)) != MC_NORMAL_COMPLETION)
            return status;
        if (length == 0)
            return emptyStatus(element);
        pieces = split(data, length);
    }
    return handOut(lock, msgId, tag, userInfo, function, pieces);
}

long numberOfFrames(const ObjectEntry& entry)
{
    Sint32 frames = 0;
    OFString text;
    if (entry.data->findAndGetOFString(DCM_NumberOfFrames, text).good())
        frames = atoi(text.c_str());
    return frames;
}

MC_STATUS setEncapsulatedFrame(int msgId, unsigned long tagIn, void* userInfo, MC_VALUE_SUPPLY_FUNC function,
                               bool start)
{
    if (function == nullptr)
        return MC_NULL_POINTER_PARM;
    auto lock = Registry::lock();
    ObjectEntry* entry = nullptr;
    uint32_t tag = 0;
    DcmElement* element = nullptr;
    MC_STATUS status = locate(msgId, tagIn, nullptr, entry, tag, element);
    if (status != MC_NORMAL_COMPLETION && !(start && status == MC_TAG_NOT_FOUND))
        return status;
    if (!isPixelDataTag(tag))
        return MC_INCOMPATIBLE_VR;

    std::vector<unsigned char> frame;
    if ((status = collect(lock, msgId, tag, userInfo, function, frame)) != MC_NORMAL_COMPLETION)
        return status;
    if ((status = Registry::instance().lookup(msgId, entry)) != MC_NORMAL_COMPLETION)
        return status;
    if ((status = findOrCreate(*entry, tag, nullptr, element)) != MC_NORMAL_COMPLETION)
        return status;
    Registry::instance().unmarkNoValue(element);
    DcmPixelSequence* sequence = encapsulatedSequence(element);
    if (start || sequence == nullptr) {
        if (!start)
            return MC_EMPTY_VALUE;
        auto* pixel = dynamic_cast<DcmPixelData*>(element);
        if (pixel == nullptr)
            return MC_INCOMPATIBLE_VR;
        Registry::instance().forget(element);
        pixel->putOriginalRepresentation(encapsulationLabel(*entry), nullptr, sequenceOfFrames({frame}, false));
        return MC_NORMAL_COMPLETION;
    }
    return appendFragment(*sequence, frame.data(), frame.size());
}

} // namespace

MC_STATUS MC_Set_Value_From_Function(int msgId, unsigned long tag, void* userInfo, MC_VALUE_SUPPLY_FUNC function)
{
    return guarded([&]() -> MC_STATUS {
        return setFromFunction(msgId, tag, nullptr, userInfo, function);
    });
}

MC_STATUS MC_Set_pValue_From_Function(int msgId, const char* privateCreator, unsigned short group,
                                      unsigned char elementByte, void* userInfo, MC_VALUE_SUPPLY_FUNC function)
{
    return guarded([&]() -> MC_STATUS {
        const PrivateName name{privateCreator, group, elementByte};
        return setFromFunction(msgId, 0, &name, userInfo, function);
    });
}

MC_STATUS MC_Get_Value_To_Function(int msgId, unsigned long tag, void* userInfo, MC_VALUE_RECEIVE_FUNC function)
{
    return guarded([&]() -> MC_STATUS {
        return getToFunction(msgId, tag, nullptr, userInfo, function);
    });
}

MC_STATUS MC_Get_pValue_To_Function(int msgId, const char* privateCreator, unsigned short group,
                                    unsigned char elementByte, void* userInfo, MC_VALUE_RECEIVE_FUNC function)
{
    return guarded([&]() -> MC_STATUS {
        const PrivateName name{privateCreator, group, elementByte};
        return getToFunction(msgId, 0, &name, userInfo, function);
    });
}

MC_STATUS MC_Set_Encapsulated_Value_From_Function(int msgId, unsigned long tag, void* userInfo,
                                                  MC_VALUE_SUPPLY_FUNC function)
{
    return guarded([&]() -> MC_STATUS {
        return setEncapsulatedFrame(msgId, tag, userInfo, function, true);
    });
}

MC_STATUS MC_Set_Next_Encapsulated_Value_From_Function(int msgId, unsigned long tag, void* userInfo,
                                                       MC_VALUE_SUPPLY_FUNC function)
{
    return guarded([&]() -> MC_STATUS {
        return setEncapsulatedFrame(msgId, tag, userInfo, function, false);
    });
}

MC_STATUS MC_Close_Encapsulated_Value(int msgId, unsigned long tagIn)
{
    return guarded([&]() -> MC_STATUS {
        auto lock = Registry::lock();
        ObjectEntry* entry = nullptr;
        uint32_t tag = 0;
        DcmElement* element = nullptr;
        const MC_STATUS status = locate(msgId, tagIn, nullptr, entry, tag, element);
        if (status != MC_NORMAL_COMPLETION)
            return status;
        DcmPixelSequence* sequence = encapsulatedSequence(element);
        if (sequence == nullptr)
            return MC_INCOMPATIBLE_VR;
        return sequence->card() > 2 ? fillOffsetTable(*sequence) : MC_NORMAL_COMPLETION;
    });
}

MC_STATUS MC_Get_Encapsulated_Value_To_Function(int msgId, unsigned long tagIn, void* userInfo,
                                                MC_VALUE_RECEIVE_FUNC function)
{
    return guarded([&]() -> MC_STATUS {
        if (function == nullptr)
            return MC_NULL_POINTER_PARM;
        auto lock = Registry::lock();
        ObjectEntry* entry = nullptr;
        uint32_t tag = 0;
        DcmElement* element = nullptr;
        MC_STATUS status = locate(msgId, tagIn, nullptr, entry, tag, element);
        if (status != MC_NORMAL_COMPLETION)
            return status;
        DcmPixelSequence* sequence = encapsulatedSequence(element);
        if (sequence == nullptr)
            return MC_INCOMPATIBLE_VR;
        // Split once, not again for each frame read: the split walks every fragment.
        EncapsulatedFrames& split = extrasFor(*entry).encapsulatedSplit[tag];
        const long frameCount = numberOfFrames(*entry);
        if (split.sequence != sequence || split.fragments != sequence->card() || split.numberOfFrames != frameCount)
            split = EncapsulatedFrames{sequence, sequence->card(), frameCount, frameFragments(*sequence, frameCount)};
        const auto& frames = split.frames;
        unsigned long& next = extrasFor(*entry).encapsulatedFrame[tag];
        if (next >= frames.size()) {
            next = 0;
            return MC_NO_MORE_VALUES;
        }
        std::vector<StreamPiece> pieces;
        for (unsigned long f = frames[next].first; f < frames[next].second; ++f) {
            DcmPixelItem* item = fragmentAt(*sequence, f);
            Uint8* bytes = nullptr;
            if (item != nullptr && item->getLength() > 0 && item->getUint8Array(bytes).good())
                pieces.push_back({bytes, item->getLength()});
        }
        ++next;
        return handOut(lock, msgId, tag, userInfo, function, pieces);
    });
}

MC_STATUS MC_Byte_Swap_OBOW(int msgId, unsigned long tagIn)
{
    return guarded([&]() -> MC_STATUS {
        auto lock = Registry::lock();
        ObjectEntry* entry = nullptr;
        uint32_t tag = 0;
        DcmElement* element = nullptr;
        const MC_STATUS status = locate(msgId, tagIn, nullptr, entry, tag, element);
        if (status != MC_NORMAL_COMPLETION)
            return status;
        const DcmEVR vr = valueVr(element);
        if ((vr != EVR_OB && vr != EVR_OW) || encapsulatedSequence(element) != nullptr)
            return MC_INCOMPATIBLE_VR;
        Uint8* bytes = nullptr;
        if (element->getUint8Array(bytes).bad()) {
            Uint16* words = nullptr;
            if (element->getUint16Array(words).bad())
                return MC_INCOMPATIBLE_VR;
            bytes = reinterpret_cast<Uint8*>(words);
        }
        const Uint32 length = element->getLength();
        for (Uint32 i = 0; bytes != nullptr && i + 1 < length; i += 2)
            std::swap(bytes[i], bytes[i + 1]);
        return MC_NORMAL_COMPLETION;
    });
}

MC_STATUS MC_Register_Compression_Callbacks(int msgId, MC_COMPRESSION_FUNC compress, MC_COMPRESSION_FUNC decompress)
{
    return guarded([&]() -> MC_STATUS {
        auto lock = Registry::lock();
        ObjectEntry* entry = nullptr;
        const MC_STATUS status = Registry::instance().lookupMessage(msgId, entry);
        if (status != MC_NORMAL_COMPLETION)
            return status;
        ObjectExtras& extras = extrasFor(*entry);
        extras.compress = compress;
        extras.decompress = decompress;
        return MC_NORMAL_COMPLETION;
    });
}
