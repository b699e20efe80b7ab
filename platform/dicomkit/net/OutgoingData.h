// The data set of an outgoing message, encoded for the wire straight from the message's own
// attributes: no copy of the message is made, and the buffer it goes into is kept for the
// next message of the thread, so that large images cost neither a copy nor fresh pages.
// Internal to the layer.
#pragma once

#include <dcmtk/config/osconfig.h>
#include <dcmtk/dcmdata/dcitem.h>

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace dicomkit {

// Bytes whose growth leaves the new ones as they are: the encoder writes every one of them,
// and zeroing half a megabyte an image first cost the sender a tenth of its time.
template <typename T>
struct UninitialisedAllocator : std::allocator<T> {
    template <typename U>
    struct rebind {
        using other = UninitialisedAllocator<U>;
    };
    UninitialisedAllocator() = default;
    template <typename U>
    UninitialisedAllocator(const UninitialisedAllocator<U>&) noexcept
    {
    }
    template <typename U>
    void construct(U* p) noexcept
    {
        ::new (static_cast<void*>(p)) U;
    }
    template <typename U, typename... Args>
    void construct(U* p, Args&&... args)
    {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
};
using OutgoingBytes = std::vector<char, UninitialisedAllocator<char>>;

// True when the message's attributes can be written in the transfer syntax as they are (no
// pixel conversion is needed, and the syntax does not compress the whole stream: a deflated
// data set is written by the data set's own encoder, which compresses it).
bool canEncodeInPlace(DcmItem& message, E_TransferSyntax xfer);
// True for a syntax whose data set goes over the wire compressed as a whole (deflate).
bool isStreamCompressed(E_TransferSyntax xfer);
// True when bytes are one whole raw deflate stream, nothing after it, that inflates to exactly
// `length` bytes: a deflated data set as its context says it is.
bool inflatesTo(const char* bytes, size_t size, uint64_t length);
// Encodes every attribute of the message outside the command group (0000) and the file meta
// group (0002), in tag order, into out; false when that could not be done.
bool encodeDataSetInPlace(DcmItem& message, E_TransferSyntax xfer, OutgoingBytes& out);
// True when the message holds an attribute outside the command and file meta groups.
bool hasDataSet(DcmItem& message);
// The thread's buffer for an outgoing data set; a buffer grown for a very large one is given
// back by releaseLargeBuffer.
OutgoingBytes& outgoingBuffer();
void releaseLargeBuffer(OutgoingBytes& buffer);

} // namespace dicomkit
