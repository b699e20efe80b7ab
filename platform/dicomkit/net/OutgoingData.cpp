#include "dicomkit/net/OutgoingData.h"

#include <dcmtk/dcmdata/dcelem.h>
#include <dcmtk/dcmdata/dcostrmb.h>
#include <dcmtk/dcmdata/dcxfer.h>

#include <zlib.h>

#include <cstdint>

namespace dicomkit {

namespace {

// Above this the buffer is not kept for the next message.
constexpr size_t kKeptBytes = size_t{16} << 20;

bool isSent(const DcmTagKey& key) { return key.getGroup() != 0x0000 && key.getGroup() != 0x0002; }

// The message's attributes in order. getElement(i) seeks from the list's start each time,
// which costs a scanner's header of a few hundred attributes dearly.
template <typename F>
bool eachElement(DcmItem& message, F&& f)
{
    for (DcmObject* object = message.nextInContainer(nullptr); object != nullptr;
         object = message.nextInContainer(object))
        if (!f(*static_cast<DcmElement*>(object)))
            return false;
    return true;
}

} // namespace

bool hasDataSet(DcmItem& message)
{
    return !eachElement(message, [](DcmElement& element) { return !isSent(element.getTag()); });
}

bool isStreamCompressed(E_TransferSyntax xfer)
{
    return DcmXfer(xfer).getStreamCompression() != ESC_none;
}

bool canEncodeInPlace(DcmItem& message, E_TransferSyntax xfer)
{
    return !isStreamCompressed(xfer) && message.canWriteXfer(xfer, EXS_Unknown);
}

bool inflatesTo(const char* bytes, size_t size, uint64_t length)
{
    // A data set is at most 4 GB, and the stream counts its input in 32 bits.
    z_stream stream{};
    if (size > 0xFFFFFFFFu || inflateInit2(&stream, -MAX_WBITS) != Z_OK)
        return false;
    char piece[65536];
    uint64_t total = 0;
    int result = Z_OK;
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes));
    stream.avail_in = static_cast<uInt>(size);
    while (result == Z_OK) {
        stream.next_out = reinterpret_cast<Bytef*>(piece);
        stream.avail_out = sizeof piece;
        result = inflate(&stream, Z_NO_FLUSH);
        total += sizeof piece - stream.avail_out;
    }
    const bool whole = result == Z_STREAM_END && stream.avail_in == 0 && total == length;
    inflateEnd(&stream);
    return whole;
}

bool encodeDataSetInPlace(DcmItem& message, E_TransferSyntax xfer, OutgoingBytes& out)
{
    uint64_t total = 0;
    eachElement(message, [&](DcmElement& element) {
        if (isSent(element.getTag()))
            total += element.calcElementLength(xfer, EET_ExplicitLength);
        return true;
    });
    if (total > 0xFFFFFFFEu)
        return false;
    // The size asked for: the vector keeps its pages from the message before, unzeroed.
    out.resize(static_cast<size_t>(total));
    if (total == 0)
        return true;
    DcmOutputBufferStream stream(out.data(), static_cast<offile_off_t>(out.size()));
    const bool written = eachElement(message, [&](DcmElement& element) {
        if (!isSent(element.getTag()))
            return true;
        element.transferInit();
        const OFCondition cond = element.write(stream, xfer, EET_ExplicitLength, nullptr);
        element.transferEnd();
        // The buffer holds the whole set: a write that wants it emptied measured wrong.
        return cond == EC_Normal;
    });
    if (!written)
        return false;
    void* bytes = nullptr;
    offile_off_t length = 0;
    stream.flushBuffer(bytes, length);
    if (bytes != out.data() || length < 0 || static_cast<uint64_t>(length) > total)
        return false;
    out.resize(static_cast<size_t>(length));
    return true;
}

OutgoingBytes& outgoingBuffer()
{
    thread_local OutgoingBytes buffer;
    return buffer;
}

void releaseLargeBuffer(OutgoingBytes& buffer)
{
    if (buffer.capacity() > kKeptBytes)
        OutgoingBytes().swap(buffer);
}

} // namespace dicomkit
