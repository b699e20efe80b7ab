/*
 * Converts pixel data by way of a list of byte vectors, one for each frame. convertPixels() fills
 * the list by cutting up a native value or decoding fragments, then joins the frames into one
 * native value or encodes them into a new pixel sequence. The codec functions run between an
 * unlock and a lock, so the registry lock must be held on entry and is held again on return.
 * pixelsNeedConversion() tells beforehand whether there is anything to do.
 */
#include "dicomkit/internal/PixelConversion.h"

#include "dicomkit/internal/Encapsulated.h"
#include "dicomkit/internal/ListWalk.h"

#include <dcmtk/dcmdata/dcdeftag.h>
#include <dcmtk/dcmdata/dcpixel.h>
#include <dcmtk/dcmdata/dcpxitem.h>

#include <algorithm>
#include <cstring>

namespace dicomkit {

namespace {

// Runs one codec call with the registry lock let go.
struct Codec {
    MC_COMPRESSION_FUNC function;
    int msgId;
    RegistryLock& lock;
    // Belongs to the codec function, which gets its address at each call and may set it. It lives
    // across frames until the destructor ends it.
    void* context = nullptr;

    // Feeds the pieces of one frame and gathers the output.
    bool frame(const std::vector<StreamPiece>& pieces, std::vector<unsigned char>& out)
    {
        out.clear();
        lock.unlock();
        bool ok = true;
        // The flags mark the first and last piece: three pieces give 1/0, 0/0 and 0/1, a single
        // one gives 1/1. Without pieces the function is not called and the frame succeeds with no
        // output.
        for (size_t i = 0; i < pieces.size() && ok; ++i) {
            unsigned long length = 0;
            void* data = nullptr;
            ok = function(msgId, &context, pieces[i].length, const_cast<unsigned char*>(pieces[i].data), &length,
                          &data, i == 0, i + 1 == pieces.size(), 0) == MC_NORMAL_COMPLETION;
            // Output is appended after each call, and a piece that yields none adds nothing.
            if (ok && length > 0 && data != nullptr)
                out.insert(out.end(), static_cast<unsigned char*>(data), static_cast<unsigned char*>(data) + length);
        }
        lock.lock();
        return ok;
    }

    ~Codec()
    {
        // A last call without input, its final argument 1, lets the function end its context. It
        // is made on failure paths too, but not when no context was ever set.
        if (function != nullptr && context != nullptr) {
            unsigned long length = 0;
            void* data = nullptr;
            lock.unlock();
            function(msgId, &context, 0, nullptr, &length, &data, 0, 0, 1);
            lock.lock();
        }
    }
};

// Tries a 16-bit value first and then text, because the number of frames is stored as a string:
// "12" gives 12. The fallback serves only when neither can be read.
long integerOf(DcmItem& data, const DcmTagKey& key, long fallback)
{
    Uint16 u16 = 0;
    if (data.findAndGetUint16(key, u16).good())
        return u16;
    OFString text;
    if (data.findAndGetOFString(key, text).good() && !text.empty())
        return atol(text.c_str());
    return fallback;
}

// Native frames of the pixel data, cut by the image's geometry.
bool nativeFrames(DcmItem& data, DcmPixelData& pixel, std::vector<std::vector<unsigned char>>& frames)
{
    const long rows = integerOf(data, DCM_Rows, 0), columns = integerOf(data, DCM_Columns, 0);
    const long samples = integerOf(data, DCM_SamplesPerPixel, 1), bits = integerOf(data, DCM_BitsAllocated, 8);
    const long count = std::max(1L, integerOf(data, DCM_NumberOfFrames, 1));
    // Bits are rounded up to whole bytes: 512 x 512 with 1 sample of 16 bits gives 524288. Missing
    // rows or columns read as 0, make the size 0 and so end in failure below.
    const size_t frameSize = static_cast<size_t>(rows) * columns * samples * ((bits + 7) / 8);
    Uint8* bytes = nullptr;
    if (frameSize == 0 || pixel.getUint8Array(bytes).bad() || bytes == nullptr)
        return false;
    const size_t total = pixel.getLength();
    // Takes whole frames only, so a padding byte stays out: one frame of 15 bytes stored as 16
    // gives 15.
    for (long f = 0; f < count && (f + 1) * frameSize <= total; ++f)
        frames.emplace_back(bytes + f * frameSize, bytes + (f + 1) * frameSize);
    return !frames.empty();
}

MC_STATUS decodeFrames(Codec& codec, DcmItem& data, DcmPixelSequence& sequence,
                       std::vector<std::vector<unsigned char>>& frames)
{
    const auto ranges = frameFragments(sequence, integerOf(data, DCM_NumberOfFrames, 1));
    // Each range is half open: first 2 and end 4 stand for fragments 2 and 3.
    for (const auto& [first, end] : ranges) {
        std::vector<StreamPiece> pieces;
        for (unsigned long f = first; f < end; ++f) {
            DcmPixelItem* item = fragmentAt(sequence, f);
            Uint8* bytes = nullptr;
            // Empty fragments give no piece, so the first and last flags fall on pieces that hold
            // data.
            if (item != nullptr && item->getLength() > 0 && item->getUint8Array(bytes).good())
                pieces.push_back({bytes, item->getLength()});
        }
        frames.emplace_back();
        if (!codec.frame(pieces, frames.back()))
            return MC_CANNOT_CONVERT_PIXELS;
    }
    return MC_NORMAL_COMPLETION;
}

} // namespace

MC_STATUS convertPixels(RegistryLock& lock, int msgId, DcmItem& data, E_TransferSyntax from,
                        E_TransferSyntax to, MC_COMPRESSION_FUNC compress, MC_COMPRESSION_FUNC decompress)
{
    DcmElement* element = nullptr;
    if (data.findAndGetElement(DCM_PixelData, element, OFFalse).bad())
        return MC_NORMAL_COMPLETION;
    auto* pixel = dynamic_cast<DcmPixelData*>(element);
    if (pixel == nullptr)
        return MC_NORMAL_COMPLETION;
    DcmPixelSequence* sequence = encapsulatedSequence(pixel);
    const bool targetEncapsulated = DcmXfer(to).isEncapsulated();
    // Native data for a native target stay as they are, whatever the two syntaxes; encapsulated
    // data stay only when the syntax is the same.
    if ((sequence == nullptr && !targetEncapsulated) || (sequence != nullptr && from == to))
        return MC_NORMAL_COMPLETION;

    std::vector<std::vector<unsigned char>> frames;
    if (sequence != nullptr) {
        if (decompress == nullptr)
            return MC_CANNOT_CONVERT_PIXELS;
        // Scoped to this branch, so the decompression context is ended before any compression
        // begins.
        Codec codec{decompress, msgId, lock};
        const MC_STATUS status = decodeFrames(codec, data, *sequence, frames);
        if (status != MC_NORMAL_COMPLETION)
            return status;
    } else if (!nativeFrames(data, *pixel, frames)) {
        return MC_CANNOT_CONVERT_PIXELS;
    }

    if (!targetEncapsulated) {
        std::vector<unsigned char> all;
        for (const auto& frame : frames)
            all.insert(all.end(), frame.begin(), frame.end());
        // DICOM values have even length: three frames of 5 bytes make 15, padded to 16. The copy
        // into 16-bit words below relies on it as well.
        if (all.size() % 2)
            all.push_back(0);
        if (integerOf(data, DCM_BitsAllocated, 8) > 8) {
            std::vector<Uint16> words(all.size() / 2);
            memcpy(words.data(), all.data(), all.size());
            pixel->putUint16Array(words.data(), static_cast<unsigned long>(words.size()));
        } else {
            pixel->putUint8Array(all.data(), static_cast<unsigned long>(all.size()));
        }
        // Leaves the new native value as the only representation, so the former encoded one cannot
        // be picked for writing.
        pixel->removeAllButCurrentRepresentations();
        return MC_NORMAL_COMPLETION;
    }
    if (compress == nullptr)
        return MC_CANNOT_CONVERT_PIXELS;
    Codec codec{compress, msgId, lock};
    // All frames are encoded before the element is touched, so a refusal at a later frame leaves
    // the pixel data unchanged.
    std::vector<std::vector<unsigned char>> encoded(frames.size());
    for (size_t f = 0; f < frames.size(); ++f)
        if (!codec.frame({{frames[f].data(), frames[f].size()}}, encoded[f]))
            return MC_CANNOT_CONVERT_PIXELS;
    // The element takes ownership of the new sequence, which replaces its earlier representations.
    pixel->putOriginalRepresentation(to, nullptr, sequenceOfFrames(encoded, true));
    return MC_NORMAL_COMPLETION;
}


bool pixelsNeedConversion(DcmItem& data, E_TransferSyntax to)
{
    DcmElement* element = nullptr;
    if (data.findAndGetElement(DCM_PixelData, element, OFFalse).bad())
        return false;
    auto* pixel = dynamic_cast<DcmPixelData*>(element);
    if (pixel == nullptr)
        return false;
    const bool encapsulated = encapsulatedSequence(pixel) != nullptr;
    // Agrees with the test in convertPixels(): native data need work only for an encapsulated
    // target.
    if (!encapsulated)
        return DcmXfer(to).isEncapsulated();
    return to != pixelsXfer(data);
}

E_TransferSyntax pixelsXfer(DcmItem& data)
{
    DcmElement* element = nullptr;
    if (data.findAndGetElement(DCM_PixelData, element, OFFalse).bad())
        return EXS_Unknown;
    auto* pixel = dynamic_cast<DcmPixelData*>(element);
    E_TransferSyntax xfer = EXS_Unknown;
    const DcmRepresentationParameter* parameter = nullptr;
    if (pixel != nullptr)
        pixel->getCurrentRepresentationKey(xfer, parameter);
    return xfer;
}

} // namespace dicomkit
