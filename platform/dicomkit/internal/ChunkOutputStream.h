// A DCMTK output stream that hands the encoded bytes to a push function in pieces; the
// final piece carries the last flag, so the receiver knows the end without a call of
// its own.
#pragma once

#include "dicomkit/DicomkitExport.h"

#include <dcmtk/config/osconfig.h>
#include <dcmtk/dcmdata/dcostrma.h>

#include <functional>
#include <vector>

namespace dicomkit {

// Takes one piece; returns false when it cannot take it.
using PieceSink = std::function<bool(const unsigned char* data, unsigned long length, bool first, bool last)>;

class PLATFORM_DICOMKIT_EXPORT PieceConsumer : public DcmConsumer {
public:
    PieceConsumer(PieceSink sink, size_t pieceSize);

    OFBool good() const override { return m_status.good(); }
    OFCondition status() const override { return m_status; }
    OFBool isFlushed() const override { return OFTrue; }
    offile_off_t avail() const override;
    offile_off_t write(const void* buf, offile_off_t buflen) override;
    void flush() override {}

    // Hands over what is pending with the last flag.
    bool finish();
    bool sinkFailed() const { return m_sinkFailed; }

private:
    bool emit(bool last);

    PieceSink m_sink;
    size_t m_pieceSize;
    std::vector<unsigned char> m_pending;
    bool m_first = true;
    bool m_sinkFailed = false;
    OFCondition m_status = EC_Normal;
};

class PLATFORM_DICOMKIT_EXPORT ChunkOutputStream : public DcmOutputStream {
public:
    explicit ChunkOutputStream(PieceSink sink, size_t pieceSize = 65536);
    ~ChunkOutputStream() override;

    // Flushes a compression filter, then hands over the rest with the last flag.
    bool finish();
    bool sinkFailed() const { return m_consumer.sinkFailed(); }

private:
    PieceConsumer m_consumer;
};

} // namespace dicomkit
