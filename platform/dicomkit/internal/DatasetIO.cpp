#include "dicomkit/internal/DatasetIO.h"

#include "dicomkit/McFileTypes.h"
#include "dicomkit/internal/CommandGroupAside.h"
#include "dicomkit/internal/KitConfig.h"

#include <dcmtk/dcmdata/dcdeftag.h>
#include <dcmtk/dcmdata/dcistrmf.h>
#include <dcmtk/dcmdata/dcpixel.h>
#include <dcmtk/dcmdata/dcpixseq.h>
#include <dcmtk/dcmdata/dcvr.h>
#include <dcmtk/dcmdata/dcvrobow.h>
#include <dcmtk/dcmdata/dcxfer.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>
#include <vector>

namespace dicomkit {

namespace {

constexpr size_t kPreambleAndMagic = 132;
constexpr Uint32 kBypassThreshold = 65536; // OB and OW values above this are left in the file

DcmTagKey keyOf(uint32_t tag)
{
    return DcmTagKey(static_cast<Uint16>(tag >> 16), static_cast<Uint16>(tag & 0xFFFF));
}

uint32_t tagOf(const DcmTagKey& key)
{
    return (static_cast<uint32_t>(key.getGroup()) << 16) | key.getElement();
}

// The tag whose header starts at the stream's last mark, read back from the bytes kept.
bool tagAtLastMark(ChunkInputStream& in, E_ByteOrder order, uint32_t& tag)
{
    if (in.compressed())
        return false;
    const offile_off_t back = in.tell() - in.lastMark();
    if (back < 4)
        return false;
    const unsigned char* p = in.producer().history(static_cast<size_t>(back));
    if (p == nullptr)
        return false;
    uint16_t group, element;
    if (order == EBO_BigEndian) {
        group = static_cast<uint16_t>((p[0] << 8) | p[1]);
        element = static_cast<uint16_t>((p[2] << 8) | p[3]);
    } else {
        group = static_cast<uint16_t>(p[0] | (p[1] << 8));
        element = static_cast<uint16_t>(p[2] | (p[3] << 8));
    }
    tag = (static_cast<uint32_t>(group) << 16) | element;
    return true;
}

MC_STATUS statusOfRead(const OFCondition& cond, ChunkInputStream& in)
{
    // The guard's refusal ends the stream: it is why the read failed, whatever DCMTK made of it.
    if (in.guard().refusal() != ReadGuard::Refusal::None)
        return MC_NESTING_TOO_DEEP;
    // A function that refused to supply fails the read, even where DCMTK saw only an end.
    if (in.producer().sourceFailed())
        return MC_CANNOT_COMPLY;
    if (cond.good())
        return MC_NORMAL_COMPLETION;
    if (cond == EC_StreamNotifyClient || cond == EC_EndOfStream || cond == EC_SequDelimitationItemMissing
        || cond == EC_ItemDelimitationItemMissing)
        return in.producer().eos() ? MC_UNEXPECTED_EOD : MC_STREAM_PARSE_ERROR;
    if (cond == EC_MemoryExhausted)
        return MC_SYSTEM_ERROR;
    return MC_STREAM_PARSE_ERROR;
}

// Where reading stopped: at the header of the first attribute at or beyond the stop
// tag, or at the end of what was read.
uint64_t stopOffset(ChunkInputStream& in, E_ByteOrder order, uint32_t stopTag)
{
    uint32_t tag = 0;
    if (stopTag != 0 && tagAtLastMark(in, order, tag) && tag >= stopTag)
        return static_cast<uint64_t>(in.lastMark());
    // An inflated stream keeps no bytes to look back at; a read that stopped before the end
    // of the data stopped at the header it marked last. Positions count inflated bytes.
    if (stopTag != 0 && in.compressed() && !in.eos())
        return static_cast<uint64_t>(in.lastMark());
    return static_cast<uint64_t>(in.tell());
}

// The file meta as its elements lay it out (explicit VR little endian after the preamble, as
// long as their group is 0002), whatever its group length says.
struct MetaLayout {
    E_ByteOrder order = EBO_unknown; // of the data set, as the meta's syntax names it
    E_TransferSyntax xfer = EXS_Unknown;
    size_t end = 0;                  // of the last meta element, 0 when it runs past the data
    bool grouped = false;            // with a group length element first
    size_t groupLength = 0;
};

MetaLayout metaLayout(PieceProducer& producer)
{
    constexpr size_t kMetaBound = 65536;
    const auto word = [](const unsigned char* p) { return static_cast<size_t>(p[0] | (p[1] << 8)); };
    MetaLayout meta;
    size_t at = kPreambleAndMagic;
    while (at < kMetaBound && producer.ensure(at + 8) && word(producer.history(0) + at) == 0x0002) {
        const unsigned char* p = producer.history(0) + at;
        const char name[3] = {static_cast<char>(p[4]), static_cast<char>(p[5]), 0};
        const bool longForm = DcmVR(name).usesExtendedLengthEncoding();
        const size_t header = longForm ? 12 : 8;
        if (!producer.ensure(at + header))
            return meta;
        p = producer.history(0) + at;
        const size_t element = word(p + 2);
        const size_t length = longForm ? word(p + 8) | word(p + 10) << 16 : word(p + 6);
        // A meta longer than any meta is damage; only the values read here are fetched.
        const bool read = element == 0x0000 || (element == 0x0010 && !longForm);
        if (at + header + length > kMetaBound || (read && !producer.ensure(at + header + length)))
            return MetaLayout{meta.order, meta.xfer};
        if (element == 0x0000 && length == 4 && at == kPreambleAndMagic) {
            const unsigned char* value = producer.history(0) + at + header;
            meta.grouped = true;
            meta.groupLength = word(value) | word(value + 2) << 16;
        } else if (element == 0x0010 && read) {
            const unsigned char* value = producer.history(0) + at + header;
            std::string uid(reinterpret_cast<const char*>(value), length);
            uid.erase(uid.find_last_not_of(std::string(" \0", 2)) + 1);
            const DcmXfer xfer(uid.c_str());
            meta.order = xfer.getXfer() == EXS_Unknown ? EBO_unknown : xfer.getByteOrder();
            meta.xfer = xfer.getXfer();
        }
        at += header + length;
        meta.end = at;
    }
    return meta;
}

// A group length that differs from what the meta's elements take is told, and the toolkit is
// handed the length of the elements, so that it reads the meta by them: a length too short or
// too long would end the meta early or late and misread the data set after it.
void mendMetaLength(PieceProducer& producer, const MetaLayout& meta, const FileReadOptions& options)
{
    constexpr size_t kGroupLengthElement = 12;
    if (!meta.grouped || meta.end == 0)
        return;
    const size_t taken = meta.end - kPreambleAndMagic - kGroupLengthElement;
    if (meta.groupLength == taken)
        return;
    const std::string file = options.name.empty() ? std::string("A file") : options.name;
    KitConfig::instance().log(MC_LOG_WARNING, file + ": the file meta's group length (0002,0000) says "
                                                  + std::to_string(meta.groupLength) + " bytes, its elements take "
                                                  + std::to_string(taken) + "; the meta is read by its elements");
    const unsigned char length[4] = {static_cast<unsigned char>(taken), static_cast<unsigned char>(taken >> 8),
                                     static_cast<unsigned char>(taken >> 16), static_cast<unsigned char>(taken >> 24)};
    producer.overwrite(kPreambleAndMagic + 8, length, sizeof length);
}

// The guard walks the data set from where the meta ends, in the syntax the meta names; without
// one, in the encoding its first element's header shows (as DCMTK guesses it).
void beginGuard(ChunkInputStream& in, const MetaLayout& meta)
{
    if (meta.end == 0)
        return; // no data set where a meta would end: the stack bound alone holds
    if (meta.xfer != EXS_Unknown) {
        const DcmXfer xfer(meta.xfer);
        in.guard().begin(meta.end, xfer.isExplicitVR(), xfer.getByteOrder() == EBO_BigEndian);
        return;
    }
    if (!in.producer().ensure(meta.end + 6)) {
        in.guard().begin(meta.end, true, false);
        return;
    }
    const unsigned char* p = in.producer().history(0) + meta.end;
    const char name[3] = {static_cast<char>(p[4]), static_cast<char>(p[5]), 0};
    const bool explicitVR = std::isupper(static_cast<unsigned char>(p[4])) &&
                            std::isupper(static_cast<unsigned char>(p[5])) && DcmVR(name).isStandard();
    const unsigned little = p[0] | (p[1] << 8);
    const unsigned big = (p[0] << 8) | p[1];
    in.guard().begin(meta.end, explicitVR, big < little);
}

// Why the guard refused, in the log with the file's name.
void logRefusal(ChunkInputStream& in, const std::string& name)
{
    if (in.guard().refusal() == ReadGuard::Refusal::None)
        return;
    const std::string file = name.empty() ? std::string("A data set") : name;
    KitConfig::instance().log(MC_LOG_ERROR, file + ": its sequences nest deeper than " +
                                                std::to_string(kMaxSequenceNesting) + " levels; it is not read");
}

void errorTagOf(ChunkInputStream& in, E_ByteOrder order, ReadResult& result)
{
    uint32_t tag = 0;
    if (tagAtLastMark(in, order, tag))
        result.errorTag = tag;
}

// Values up to this length are allocated as they are declared when the size of the data is
// not known.
constexpr Uint32 kUnknownSizeReadLength = 65536;

// No value can be longer than the data that holds it: one longer than the data's size (or,
// with the size unknown, than a small bound) is read into memory only as far as its bytes
// arrive, never allocated at the length it claims, and a value cut short fails the read.
Uint32 guardLengths(ChunkInputStream& in, uint64_t knownSize)
{
    in.setCaptureLongValues(true);
    if (knownSize == 0)
        return kUnknownSizeReadLength;
    return static_cast<Uint32>(std::min<uint64_t>(knownSize, DCM_UndefinedLength - 1));
}

// Values kept in memory while the data was parsed go into their elements now.
void loadCapturedValues(ChunkInputStream& in, DcmItem& data)
{
    if (in.capturedValues() > 0)
        data.loadAllDataIntoMemory();
}

void setupFactory(ChunkInputStream& in, const FileReadOptions& options, Uint32& maxReadLength)
{
    if (options.mode == FileReadMode::BypassOBOW) {
        maxReadLength = kBypassThreshold;
        if (!options.diskPath.empty()) {
            const std::string path = options.diskPath;
            in.setFactoryMaker([path](offile_off_t position) -> DcmInputStreamFactory* {
                return new DcmInputFileStreamFactory(OFFilename(path.c_str()), position);
            });
        } else {
            in.setFactoryMaker([](offile_off_t) -> DcmInputStreamFactory* { return new UnloadableFactory; });
        }
    } else {
        maxReadLength = guardLengths(in, options.knownSize);
    }
}

// Values that the bypass left in the file but that are not OB or OW are read now.
void loadNonOBOW(DcmItem& data)
{
    DcmStack stack;
    while (data.nextObject(stack, OFTrue).good()) {
        DcmObject* object = stack.top();
        if (object->isLeaf() && object->ident() != EVR_OB && object->ident() != EVR_OW
            && object->ident() != EVR_PixelData)
            object->loadAllDataIntoMemory();
    }
}

} // namespace

E_EncodingType configuredEncoding()
{
    int undefinedLength = 0;
    KitConfig::instance().getBool(EXPORT_UNDEFINED_LENGTH_SQ, &undefinedLength);
    return undefinedLength ? EET_UndefinedLength : EET_ExplicitLength;
}

ReadResult readPart10(const PieceSource& source, const FileReadOptions& options, DcmFileFormat& into)
{
    ReadResult result;
    ChunkInputStream in(source);
    in.producer().setTotalSize(options.knownSize);
    if (!in.producer().ensure(kPreambleAndMagic)) {
        result.status = in.producer().sourceFailed() ? MC_CANNOT_COMPLY : MC_INVALID_FILE;
        return result;
    }
    const unsigned char* head = in.producer().history(0);
    if (memcmp(head + 128, "DICM", 4) != 0) {
        result.status = MC_INVALID_FILE;
        return result;
    }
    memcpy(result.preamble, head, sizeof result.preamble);

    const MetaLayout meta = metaLayout(in.producer());
    beginGuard(in, meta);
    mendMetaLength(in.producer(), meta, options);
    in.setByteOrder(meta.order);
    Uint32 maxReadLength = DCM_MaxReadLength;
    setupFactory(in, options, maxReadLength);
    const DcmTagKey stopKey = options.mode == FileReadMode::UptoTag && options.stopTag != 0
                                  ? keyOf(options.stopTag)
                                  : DCM_UndefinedTagKey;

    into.clear();
    into.transferInit();
    const OFCondition cond = into.readUntilTag(in, EXS_Unknown, EGL_noChange, maxReadLength, stopKey);
    into.transferEnd();
    if (options.mode != FileReadMode::BypassOBOW) {
        loadCapturedValues(in, *into.getMetaInfo());
        loadCapturedValues(in, *into.getDataset());
    }

    const E_ByteOrder order = DcmXfer(into.getDataset()->getOriginalXfer()).getByteOrder();
    result.status = statusOfRead(cond, in);
    result.counts = in.guard().counts();
    if (result.status == MC_NORMAL_COMPLETION && into.getMetaInfo()->card() == 0)
        result.status = MC_INVALID_FILE;
    if (result.status != MC_NORMAL_COMPLETION) {
        logRefusal(in, options.name);
        errorTagOf(in, order, result);
        return result;
    }
    if (options.mode == FileReadMode::UptoTag)
        result.stopOffset = stopOffset(in, order, options.stopTag);
    else
        result.stopOffset = static_cast<uint64_t>(in.tell());
    if (options.mode == FileReadMode::BypassOBOW && !options.diskPath.empty())
        loadNonOBOW(*into.getDataset());
    return result;
}

ReadResult readDataset(const PieceSource& source, E_TransferSyntax xfer, uint32_t stopTag, DcmDataset& into,
                       uint64_t knownSize, const std::string& name, RefusalLine line)
{
    ReadResult result;
    if (xfer == EXS_Unknown) {
        result.status = MC_INVALID_TRANSFER_SYNTAX;
        return result;
    }
    ChunkInputStream in(source);
    in.producer().setTotalSize(knownSize);
    in.setByteOrder(DcmXfer(xfer).getByteOrder());
    const Uint32 maxReadLength = guardLengths(in, knownSize);
    const DcmXfer syntax(xfer);
    in.guard().begin(0, syntax.isExplicitVR(), syntax.getByteOrder() == EBO_BigEndian);
    into.transferInit();
    const DcmTagKey stopKey = stopTag != 0 && stopTag != 0xFFFFFFFF ? keyOf(stopTag) : DCM_UndefinedTagKey;
    OFCondition cond = EC_Normal;
    if (!in.eos())
        cond = into.readUntilTag(in, xfer, EGL_noChange, maxReadLength, stopKey);
    into.transferEnd();
    loadCapturedValues(in, into);

    const E_ByteOrder order = syntax.getByteOrder();
    result.status = statusOfRead(cond, in);
    result.counts = in.guard().counts();
    if (result.status != MC_NORMAL_COMPLETION) {
        if (line == RefusalLine::Logged)
            logRefusal(in, name);
        errorTagOf(in, order, result);
        // DCMTK keeps the attribute it was reading when the data ended: that one failed.
        if (result.errorTag == 0 && into.card() > 0)
            result.errorTag = tagOf(into.getElement(into.card() - 1)->getTag());
    } else {
        result.stopOffset = stopKey == DCM_UndefinedTagKey ? static_cast<uint64_t>(in.tell())
                                                           : stopOffset(in, order, stopTag);
        result.atEnd = in.eos();
    }
    return result;
}

ReadResult readRawDataset(const PieceSource& source, E_TransferSyntax xfer, uint32_t startTag, uint32_t stopTag,
                          DcmItem& into, uint64_t knownSize, const std::string& name)
{
    DcmDataset parsed;
    const ReadResult result = readDataset(source, xfer, stopTag, parsed, knownSize, name);
    // Move what was read (also after a failure: the attributes before the error) into
    // the target, replacing attributes of the same tag.
    while (parsed.card() > 0) {
        DcmElement* element = parsed.remove(static_cast<unsigned long>(0));
        if (element == nullptr)
            break;
        if (tagOf(element->getTag()) < startTag) {
            delete element;
            continue;
        }
        if (into.insert(element, OFTrue).bad())
            delete element;
    }
    return result;
}

ReadResult readBuffer(const unsigned char* bytes, size_t length, E_TransferSyntax xfer, DcmDataset& into,
                      RefusalLine line)
{
    bool given = false;
    PieceSource whole = [&](const unsigned char*& data, unsigned long& size, bool& last) {
        data = given ? nullptr : bytes;
        size = given ? 0 : static_cast<unsigned long>(length);
        last = true;
        given = true;
        return true;
    };
    return readDataset(whole, xfer, 0, into, length, std::string(), line);
}

bool preparePixelDataFor(DcmItem& data, E_TransferSyntax xfer)
{
    DcmXfer target(xfer);
    DcmStack stack;
    OFBool first = OFTrue;
    while (data.search(DCM_PixelData, stack, ESM_afterStackTop, OFTrue).good()) {
        first = OFFalse;
        auto* pixel = dynamic_cast<DcmPixelData*>(stack.top());
        if (pixel == nullptr)
            continue;
        E_TransferSyntax original = EXS_Unknown;
        const DcmRepresentationParameter* parameter = nullptr;
        pixel->getOriginalRepresentationKey(original, parameter);
        if (pixel->canWriteXfer(xfer, original))
            continue;
        if (!target.isEncapsulated() || !DcmXfer(original).isEncapsulated())
            return false;
        DcmPixelSequence* sequence = nullptr;
        if (pixel->getEncapsulatedRepresentation(original, parameter, sequence).bad() || sequence == nullptr)
            return false;
        auto* copy = new DcmPixelSequence(*sequence);
        pixel->putOriginalRepresentation(xfer, nullptr, copy);
    }
    (void)first;
    return true;
}

MC_STATUS writePart10(DcmFileFormat& file, E_TransferSyntax xfer, const unsigned char* preamble,
                      int padding, const PieceSink& sink)
{
    if (xfer == EXS_Unknown || xfer == EXS_BigEndianImplicit)
        return MC_INVALID_TRANSFER_SYNTAX;
    if (!preparePixelDataFor(*file.getDataset(), xfer))
        return MC_CANNOT_CONVERT_PIXELS;
    // Values left in a file by a bypassing read must be readable now: DCMTK would
    // otherwise write them empty.
    if (file.getDataset()->loadAllDataIntoMemory().bad())
        return MC_FILE_SYSTEM_ERROR;

    DcmDataset* data = file.getDataset();
    const CommandGroupAside commandAside(*data, file.getMetaInfo());
    delete data->remove(DCM_DataSetTrailingPadding);
    if (padding > 0) {
        const Uint32 length = static_cast<Uint32>((padding + 1) & ~1);
        auto* pad = new DcmOtherByteOtherWord(DcmTag(DCM_DataSetTrailingPadding, EVR_OB));
        std::vector<Uint8> zeros(length, 0);
        pad->putUint8Array(zeros.data(), length);
        data->insert(pad, OFTrue);
    }

    bool first = true;
    PieceSink patched = [&](const unsigned char* bytes, unsigned long length, bool isFirst, bool last) {
        if (first && preamble != nullptr && length >= 128) {
            std::vector<unsigned char> copy(bytes, bytes + length);
            memcpy(copy.data(), preamble, 128);
            first = false;
            return sink(copy.data(), length, isFirst, last);
        }
        first = false;
        return sink(bytes, length, isFirst, last);
    };
    ChunkOutputStream out(patched);
    file.transferInit();
    const OFCondition cond = file.write(out, xfer, configuredEncoding(), nullptr, EGL_recalcGL, EPD_noChange,
                                        0, 0, 0, EWM_fileformat);
    file.transferEnd();
    if (cond.bad())
        return out.sinkFailed() ? MC_CANNOT_COMPLY : MC_CANNOT_CONVERT_PIXELS;
    if (!out.finish())
        return MC_CANNOT_COMPLY;
    return MC_NORMAL_COMPLETION;
}

MC_STATUS writeRawDataset(DcmItem& data, uint32_t startTag, uint32_t stopTag, E_TransferSyntax xfer,
                          const PieceSink& sink)
{
    if (xfer == EXS_Unknown)
        return MC_INVALID_TRANSFER_SYNTAX;
    if (!preparePixelDataFor(data, xfer))
        return MC_CANNOT_CONVERT_PIXELS;
    if (data.loadAllDataIntoMemory().bad())
        return MC_FILE_SYSTEM_ERROR;
    ChunkOutputStream out(sink);
    const DcmXfer syntax(xfer);
    if (syntax.getStreamCompression() != ESC_none && out.installCompressionFilter(syntax.getStreamCompression()).bad())
        return MC_INVALID_TRANSFER_SYNTAX;
    const E_EncodingType encoding = configuredEncoding();
    OFCondition cond = EC_Normal;
    // In order by the list's own cursor: getElement(i) seeks from the start every time.
    for (DcmObject* object = data.nextInContainer(nullptr); object != nullptr && cond.good();
         object = data.nextInContainer(object)) {
        auto* element = static_cast<DcmElement*>(object);
        const uint32_t tag = tagOf(element->getTag());
        if (tag < startTag || tag > stopTag)
            continue;
        element->transferInit();
        cond = element->write(out, xfer, encoding, nullptr);
        element->transferEnd();
    }
    if (cond.bad())
        return out.sinkFailed() ? MC_CANNOT_COMPLY : MC_CANNOT_CONVERT_PIXELS;
    if (!out.finish())
        return MC_CANNOT_COMPLY;
    return MC_NORMAL_COMPLETION;
}

MC_STATUS rawDatasetLength(DcmItem& data, uint32_t startTag, uint32_t stopTag, E_TransferSyntax xfer,
                           unsigned long& length)
{
    if (xfer == EXS_Unknown)
        return MC_INVALID_TRANSFER_SYNTAX;
    const DcmXfer syntax(xfer);
    uint64_t total = 0;
    if (syntax.getStreamCompression() != ESC_none) {
        // A deflated stream's length is known only once it is compressed.
        const MC_STATUS status = writeRawDataset(data, startTag, stopTag, xfer,
            [&total](const unsigned char*, unsigned long n, bool, bool) { total += n; return true; });
        if (status != MC_NORMAL_COMPLETION)
            return status;
    } else {
        if (!preparePixelDataFor(data, xfer))
            return MC_CANNOT_CONVERT_PIXELS;
        const E_EncodingType encoding = configuredEncoding();
        for (DcmObject* object = data.nextInContainer(nullptr); object != nullptr;
             object = data.nextInContainer(object)) {
            auto* element = static_cast<DcmElement*>(object);
            const uint32_t tag = tagOf(element->getTag());
            if (tag >= startTag && tag <= stopTag)
                total += element->calcElementLength(xfer, encoding);
        }
    }
    length = static_cast<unsigned long>(total);
    return MC_NORMAL_COMPLETION;
}

} // namespace dicomkit
