/*
 * Gathers encoded bytes in a buffer of one piece size and hands each full piece to the sink.
 * Finishing drains the stream's filters into that buffer, then sends the remainder marked as last.
 * The first refusal by the sink leaves a bad status, after which writes take nothing and no
 * further piece goes out.
 */
#include "dicomkit/internal/ChunkOutputStream.h"

#include <dcmtk/dcmdata/dcerror.h>

namespace dicomkit {

PieceConsumer::PieceConsumer(PieceSink sink, size_t pieceSize)
    : m_sink(std::move(sink)), m_pieceSize(pieceSize == 0 ? 65536 : pieceSize)
{
    m_pending.reserve(m_pieceSize);
}

offile_off_t PieceConsumer::avail() const
{
    return m_status.good() ? static_cast<offile_off_t>(0x7FFFFFFF) : 0;
}

bool PieceConsumer::emit(bool last)
{
    if (m_status.bad())
        return false;
    const bool ok = m_sink && m_sink(m_pending.data(), static_cast<unsigned long>(m_pending.size()),
                                     m_first, last);
    m_first = false;
    // Cleared before the result is looked at: a refused piece is dropped, not offered again.
    m_pending.clear();
    if (!ok) {
        m_sinkFailed = true;
        m_status = EC_InvalidStream;
    }
    return ok;
}

offile_off_t PieceConsumer::write(const void* buf, offile_off_t buflen)
{
    if (m_status.bad() || buflen <= 0 || buf == nullptr)
        return 0;
    const auto* bytes = static_cast<const unsigned char*>(buf);
    offile_off_t done = 0;
    // With pieces of 65536, a first write of 150000 bytes sends two pieces and leaves 18928 bytes
    // pending.
    while (done < buflen) {
        // A full piece goes out only once more bytes follow, so the last one is never empty.
        if (m_pending.size() >= m_pieceSize && !emit(false))
            return done;
        const size_t room = m_pieceSize - m_pending.size();
        const size_t n = std::min(room, static_cast<size_t>(buflen - done));
        m_pending.insert(m_pending.end(), bytes + done, bytes + done + n);
        done += static_cast<offile_off_t>(n);
    }
    return done;
}

bool PieceConsumer::finish()
{
    return emit(true);
}

ChunkOutputStream::ChunkOutputStream(PieceSink sink, size_t pieceSize)
    : DcmOutputStream(&m_consumer), m_consumer(std::move(sink), pieceSize)
{
}

ChunkOutputStream::~ChunkOutputStream() = default;

bool ChunkOutputStream::finish()
{
    // A compression filter may need several flushes to drain.
    for (int round = 0; round < 1024 && status().good(); ++round) {
        flush();
        if (isFlushed())
            break;
    }
    // A bad status keeps the last flag from being sent.
    return status().good() && m_consumer.finish();
}

} // namespace dicomkit
