#include "dicomkit/internal/ChunkInputStream.h"

#include <dcmtk/dcmdata/dcerror.h>
#include <dcmtk/dcmdata/dcistrmb.h>

#include <algorithm>
#include <cctype>
#include <cstring>

namespace dicomkit {

namespace {
constexpr size_t kReadAhead = 65536; // what avail() tries to keep ready
constexpr size_t kHistory = 4096;    // bytes kept behind the read position for putback
} // namespace

// One allocation for the read-ahead and the history: pulling chunks seldom regrows the buffer.
PieceProducer::PieceProducer(PieceSource source) : m_source(std::move(source))
{
    m_buffer.reserve(kReadAhead + kHistory);
}

bool PieceProducer::pull()
{
    if (m_last || m_status.bad())
        return false;
    // Drop what lies well behind the read position before growing the buffer.
    if (m_pos > 2 * kHistory && m_pos * 2 > m_buffer.size()) {
        const size_t drop = m_pos - kHistory;
        m_buffer.erase(m_buffer.begin(), m_buffer.begin() + static_cast<std::ptrdiff_t>(drop));
        m_pos -= drop;
        m_consumedBase += drop;
    }
    const unsigned char* data = nullptr;
    unsigned long length = 0;
    bool last = false;
    if (!m_source || !m_source(data, length, last)) {
        m_sourceFailed = true;
        m_status = EC_InvalidStream;
        return false;
    }
    if (length > 0 && data != nullptr)
        m_buffer.insert(m_buffer.end(), data, data + length);
    m_last = last;
    return true;
}

bool PieceProducer::ensure(size_t count)
{
    while (m_buffer.size() - m_pos < count) {
        if (!pull())
            return false;
    }
    return true;
}

bool PieceProducer::overwrite(size_t offset, const unsigned char* bytes, size_t count)
{
    if (m_buffer.size() - m_pos < offset || m_buffer.size() - m_pos - offset < count)
        return false;
    memcpy(m_buffer.data() + m_pos + offset, bytes, count);
    return true;
}

const unsigned char* PieceProducer::history(size_t back) const
{
    return back <= m_pos ? m_buffer.data() + (m_pos - back) : nullptr;
}

OFBool PieceProducer::eos()
{
    if (m_pos < m_buffer.size())
        return OFFalse;
    ensure(1);
    return m_pos >= m_buffer.size();
}

offile_off_t PieceProducer::avail()
{
    ensure(kReadAhead);
    const uint64_t buffered = m_buffer.size() - m_pos;
    if (m_totalSize == 0 || m_last || m_sourceFailed)
        return static_cast<offile_off_t>(buffered);
    const uint64_t remaining = m_totalSize > consumed() ? m_totalSize - consumed() : 0;
    return static_cast<offile_off_t>(std::max(buffered, remaining));
}

bool PieceProducer::remaining(uint64_t& left) const
{
    if (m_totalSize == 0)
        return false;
    left = m_totalSize > consumed() ? m_totalSize - consumed() : 0;
    return true;
}

offile_off_t PieceProducer::read(void* buf, offile_off_t buflen)
{
    if (buflen <= 0)
        return 0;
    ensure(static_cast<size_t>(buflen));
    const size_t n = std::min(static_cast<size_t>(buflen), m_buffer.size() - m_pos);
    if (n > 0 && buf != nullptr)
        memcpy(buf, m_buffer.data() + m_pos, n);
    m_pos += n;
    return static_cast<offile_off_t>(n);
}

offile_off_t PieceProducer::skip(offile_off_t skiplen)
{
    offile_off_t skipped = 0;
    while (skipped < skiplen) {
        if (m_pos >= m_buffer.size() && !ensure(1))
            break;
        const size_t n = std::min(static_cast<size_t>(skiplen - skipped), m_buffer.size() - m_pos);
        m_pos += n;
        skipped += static_cast<offile_off_t>(n);
    }
    return skipped;
}

void PieceProducer::putback(offile_off_t num)
{
    if (num < 0 || static_cast<size_t>(num) > m_pos) {
        m_status = EC_PutbackFailed;
        return;
    }
    m_pos -= static_cast<size_t>(num);
}

ChunkInputStream::ChunkInputStream(PieceSource source)
    : DcmInputStream(&m_producer), m_producer(std::move(source))
{
}

ChunkInputStream::~ChunkInputStream() = default;

DcmInputStreamFactory* ChunkInputStream::newFactory() const
{
    if (m_captureLongValues || compressed()) {
        m_capture = std::make_shared<CapturedValue>();
        m_capturePosition = tell();
        ++m_capturedValues;
        return new CapturedValueFactory(m_capture);
    }
    if (!m_factoryMaker)
        return nullptr;
    return m_factoryMaker(tell());
}

offile_off_t ChunkInputStream::guardedRead(void* buf, offile_off_t buflen)
{
    if (m_guard.refusal() != ReadGuard::Refusal::None)
        return 0;
    const offile_off_t at = tell();
    const offile_off_t got = DcmInputStream::read(buf, buflen);
    if (got > 0 &&
        !m_guard.take(static_cast<uint64_t>(at), static_cast<const unsigned char*>(buf), static_cast<size_t>(got)))
        return 0;
    return got;
}

// Skipped bytes are read, a piece at a time, so that the guard walks them as well.
offile_off_t ChunkInputStream::skipThroughGuard(offile_off_t skiplen)
{
    offile_off_t done = 0;
    while (done < skiplen) {
        const size_t step = static_cast<size_t>(std::min<offile_off_t>(skiplen - done, kReadAhead));
        if (m_skipped.size() < step)
            m_skipped.resize(step);
        const offile_off_t got = guardedRead(m_skipped.data(), static_cast<offile_off_t>(step));
        if (got <= 0)
            break;
        done += got;
    }
    return done;
}

offile_off_t ChunkInputStream::skip(offile_off_t skiplen)
{
    std::shared_ptr<CapturedValue> value = std::move(m_capture);
    if (!value || m_capturePosition != tell())
        return skipThroughGuard(skiplen);
    value->claimed = skiplen;
    // A value longer than what is known to be left fails without its bytes being kept.
    uint64_t left = 0;
    if (!compressed() && m_producer.remaining(left) && static_cast<uint64_t>(skiplen) > left)
        return skipThroughGuard(skiplen);
    std::vector<unsigned char>* into = &value->bytes;
    // The buffer grows with what arrives, never to the length the value claims.
    offile_off_t done = 0;
    while (done < skiplen) {
        const size_t step = static_cast<size_t>(std::min<offile_off_t>(skiplen - done, kReadAhead));
        const size_t before = into->size();
        into->resize(before + step);
        const offile_off_t got = guardedRead(into->data() + before, static_cast<offile_off_t>(step));
        into->resize(before + static_cast<size_t>(std::max<offile_off_t>(got, 0)));
        if (got <= 0)
            break;
        done += got;
    }
    return done;
}

namespace {

constexpr size_t kShortHeader = 8;     // tag, VR, 16-bit length
constexpr size_t kCodeStringMax = 16;  // characters of one value of a code string

constexpr size_t kLongestHeldCode = 0xFFFF; // what an explicit 16-bit length can give

// The code strings of a directory record that the toolkit checks and corrects when it reads
// the record: a last value longer than a code string holds makes the correction throw, after
// the toolkit has built the record and before it is kept anywhere. The header is the eight
// bytes of any transfer syntax a DICOMDIR may come in: explicit VR little or big endian (tag,
// "CS", 16-bit length) or implicit VR little endian (tag, 32-bit length). Each length is read in
// the data set's byte order. True with the value's length for such a code.
bool checkedRecordCodeLength(const unsigned char* header, E_ByteOrder order, size_t& length)
{
    const auto isChecked = [](unsigned group, unsigned element) {
        return group == 0x0004 && (element == 0x1430 || element == 0x1500);
    };
    const bool explicitVr = header[4] == 'C' && header[5] == 'S';
    // Two capitals are another explicit VR (a long one's header is longer): no code string.
    if (std::isupper(header[4]) && std::isupper(header[5]) && !explicitVr)
        return false;
    if (order != EBO_BigEndian && isChecked(header[0] | (header[1] << 8), header[2] | (header[3] << 8))) {
        length = explicitVr ? size_t(header[6] | (header[7] << 8))
                            : size_t(header[4]) | size_t(header[5]) << 8 | size_t(header[6]) << 16 |
                                  size_t(header[7]) << 24;
        return true;
    }
    const unsigned element = (header[2] << 8) | header[3];
    if (!explicitVr || order == EBO_LittleEndian || !isChecked((header[0] << 8) | header[1], element))
        return false;
    length = size_t(header[6]) << 8 | header[7];
    // Big endian's (0004,1500) has the bytes of little endian's MAC Algorithm (0400,0015), a
    // short code string of signed files: in a data set of unknown byte order, taken as big
    // endian only where it is no such string.
    const size_t littleLength = header[6] | (header[7] << 8);
    return order == EBO_BigEndian || element != 0x1500 || littleLength > kCodeStringMax;
}

// Reads a captured value from memory and keeps the bytes alive as long as it is open.
class CapturedValueStream : public DcmInputBufferStream {
public:
    explicit CapturedValueStream(std::shared_ptr<CapturedValue> value) : m_value(std::move(value))
    {
        setBuffer(m_value->bytes.data(), static_cast<offile_off_t>(m_value->bytes.size()));
        setEos();
    }

private:
    std::shared_ptr<CapturedValue> m_value;
};

} // namespace

DcmInputStream* CapturedValueFactory::create() const
{
    const auto held = static_cast<offile_off_t>(m_value->bytes.size());
    if (held == 0 || held < m_value->claimed)
        return nullptr;
    return new CapturedValueStream(m_value);
}

bool ChunkInputStream::refusesValueAt() const
{
    if (compressed() || tell() - m_lastMark != static_cast<offile_off_t>(kShortHeader))
        return false;
    auto& producer = const_cast<PieceProducer&>(m_producer);
    const unsigned char* header = producer.history(kShortHeader);
    size_t length = 0;
    if (header == nullptr || !checkedRecordCodeLength(header, m_byteOrder, length))
        return false;

    // An implicit length past what any code string could hold is damage, not a value to fetch.
    if (length > kLongestHeldCode)
        return true;
    if (length <= kCodeStringMax || !producer.ensure(length))
        return false;
    const unsigned char* value = producer.history(0);
    size_t last = 0;
    for (size_t i = 0; i < length; ++i)
        last = value[i] == '\\' ? 0 : last + 1;
    return last > kCodeStringMax;
}

offile_off_t ChunkInputStream::read(void* buf, offile_off_t buflen)
{
    if (refusesValueAt()) {
        m_producer.fail(EC_CorruptedData);
        return 0;
    }
    return guardedRead(buf, buflen);
}

OFBool ChunkInputStream::good() const
{
    return m_guard.refusal() == ReadGuard::Refusal::None && DcmInputStream::good();
}

OFCondition ChunkInputStream::status() const
{
    return m_guard.refusal() == ReadGuard::Refusal::None ? DcmInputStream::status() : EC_CorruptedData;
}

OFBool ChunkInputStream::eos()
{
    return m_guard.refusal() != ReadGuard::Refusal::None || DcmInputStream::eos();
}

offile_off_t ChunkInputStream::avail()
{
    return m_guard.refusal() == ReadGuard::Refusal::None ? DcmInputStream::avail() : 0;
}

void ChunkInputStream::mark()
{
    m_lastMark = tell();
    DcmInputStream::mark();
}

} // namespace dicomkit
