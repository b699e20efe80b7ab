// A DCMTK input stream fed piece by piece from a pull function (a caller's read
// callback or the library's own file reader), so that a Part 10 file or a raw data
// set is parsed while it is read and reading stops as soon as parsing does.
#pragma once

#include "dicomkit/internal/ReadGuard.h"

#include <dcmtk/config/osconfig.h>
#include <dcmtk/dcmdata/dcistrma.h>
#include <dcmtk/dcmdata/dcxfer.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace dicomkit {

// Supplies the next piece: sets data and length (the buffer stays valid until the next
// call) and last with the final piece; returns false when it cannot supply.
using PieceSource = std::function<bool(const unsigned char*& data, unsigned long& length, bool& last)>;

class PieceProducer : public DcmProducer {
public:
    explicit PieceProducer(PieceSource source);

    OFBool good() const override { return m_status.good(); }
    // Ends the stream with an error: what is read from now on fails.
    void fail(OFCondition status) { m_status = status; }
    OFCondition status() const override { return m_status; }
    OFBool eos() override;
    offile_off_t avail() override;
    offile_off_t read(void* buf, offile_off_t buflen) override;
    offile_off_t skip(offile_off_t skiplen) override;
    void putback(offile_off_t num) override;

    // Makes at least `count` bytes available unless the source ends first.
    bool ensure(size_t count);
    // Replaces bytes already buffered, from offset bytes after the read position.
    bool overwrite(size_t offset, const unsigned char* bytes, size_t count);
    // The bytes from `back` bytes before the read position onwards (for peeking at a
    // position already read); nullptr when they are no longer kept.
    const unsigned char* history(size_t back) const;
    bool sourceFailed() const { return m_sourceFailed; }
    // The number of bytes the source will supply in all, when its caller knows it: what is
    // available is then all that remains, as with a file, so that DCMTK refuses a value
    // longer than the rest of the data before it allocates it.
    void setTotalSize(uint64_t size) { m_totalSize = size; }
    uint64_t consumed() const { return m_consumedBase + m_pos; }
    // True with the bytes left when the total size is known.
    bool remaining(uint64_t& left) const;

private:
    bool pull();

    PieceSource m_source;
    std::vector<unsigned char> m_buffer;
    size_t m_pos = 0;
    uint64_t m_consumedBase = 0; // bytes dropped from the front of the buffer
    uint64_t m_totalSize = 0;    // 0 when not known
    bool m_last = false;
    bool m_sourceFailed = false;
    OFCondition m_status = EC_Normal;
};

// The bytes of a value that DCMTK skipped, and the length it claimed.
struct CapturedValue {
    std::vector<unsigned char> bytes;
    offile_off_t claimed = 0;
};

class ChunkInputStream : public DcmInputStream {
public:
    explicit ChunkInputStream(PieceSource source);
    ~ChunkInputStream() override;

    // Makes the factory that DCMTK keeps for a value it skips (one longer than the read's
    // maximum length), given the stream position of the value. Without a maker no value
    // is skipped, whatever its size.
    using FactoryMaker = std::function<DcmInputStreamFactory*(offile_off_t position)>;
    void setFactoryMaker(FactoryMaker maker) { m_factoryMaker = std::move(maker); }
    // Values longer than the read's maximum length are kept from the bytes that actually
    // arrive rather than allocated at the length they claim. A deflated stream always keeps
    // them so, as its inflated size is never known.
    void setCaptureLongValues(bool on) { m_captureLongValues = on; }
    DcmInputStreamFactory* newFactory() const override;
    // Every byte the parser takes, read or skipped, passes the guard; once it refuses, the
    // stream ends with its error.
    offile_off_t skip(offile_off_t skiplen) override;
    offile_off_t read(void* buf, offile_off_t buflen) override;
    OFBool good() const override;
    OFCondition status() const override;
    OFBool eos() override;
    offile_off_t avail() override;
    ReadGuard& guard() { return m_guard; }
    // The number of values kept so: they are read into their elements by loading the data.
    int capturedValues() const { return m_capturedValues; }

    void mark() override;
    // Stream position of the last element header that the parser started to read.
    offile_off_t lastMark() const { return m_lastMark; }

    PieceProducer& producer() { return m_producer; }
    bool compressed() const { return currentProducer() != &m_producer; }

    // The byte order of the data set, where the caller knows it: the guard of the record codes
    // reads their lengths in it.
    void setByteOrder(E_ByteOrder order) { m_byteOrder = order; }

private:
    bool refusesValueAt() const;
    offile_off_t guardedRead(void* buf, offile_off_t buflen);
    offile_off_t skipThroughGuard(offile_off_t skiplen);

    PieceProducer m_producer;
    ReadGuard m_guard;
    std::vector<unsigned char> m_skipped; // where skipped bytes pass the guard
    FactoryMaker m_factoryMaker;
    E_ByteOrder m_byteOrder = EBO_unknown;
    offile_off_t m_lastMark = 0;
    bool m_captureLongValues = false;
    // The value that the next skip at its position reads into memory instead of skipping.
    mutable std::shared_ptr<CapturedValue> m_capture;
    mutable offile_off_t m_capturePosition = 0;
    mutable int m_capturedValues = 0;
};

// A factory whose streams cannot be opened: values skipped with it stay unloaded.
class UnloadableFactory : public DcmInputStreamFactory {
public:
    DcmInputStream* create() const override { return nullptr; }
    DcmInputStreamFactory* clone() const override { return new UnloadableFactory; }
    DcmInputStreamFactoryType ident() const override { return DFT_DcmInputFileStreamFactory; }
};

// A factory over the bytes a skipped value really had: its streams read them from memory. A
// value cut short has no stream, so that loading it fails before anything is allocated.
class CapturedValueFactory : public DcmInputStreamFactory {
public:
    explicit CapturedValueFactory(std::shared_ptr<CapturedValue> value) : m_value(std::move(value)) {}
    DcmInputStream* create() const override;
    DcmInputStreamFactory* clone() const override { return new CapturedValueFactory(m_value); }
    DcmInputStreamFactoryType ident() const override { return DFT_DcmInputFileStreamFactory; }

private:
    std::shared_ptr<CapturedValue> m_value;
};

} // namespace dicomkit
