#include "dicomkit/McFile.h"
#include "dicomkit/internal/Guard.h"

#include "dicomkit/McTransferSyntax.h"
#include "dicomkit/internal/AttributeCallbacks.h"
#include "dicomkit/internal/DatasetIO.h"
#include "dicomkit/internal/DirAccess.h"
#include "dicomkit/internal/EncodedObject.h"
#include "dicomkit/internal/HeaderScan.h"
#include "dicomkit/internal/ObjectExtras.h"
#include "dicomkit/internal/PixelConversion.h"
#include "dicomkit/internal/Services.h"
#include "dicomkit/internal/XferTable.h"

#include <dcmtk/dcmdata/dcdeftag.h>

#include <algorithm>
#include <cstring>
#include <sys/stat.h>
#include <utility>
#include <unordered_map>

using namespace dicomkit;

namespace {

struct FileSource {
    std::string path;
    unsigned long long size = 0;
};

// Per file id: the file behind the next read (MC_Set_File_Source).
std::unordered_map<int, FileSource>& sources()
{
    static std::unordered_map<int, FileSource> table;
    return table;
}

MC_STATUS newFile(int* fileId, const char* fileName, const char* serviceName, unsigned short command)
{
    if (fileId == nullptr)
        return MC_NULL_POINTER_PARM;
    auto lock = Registry::lock();
    auto file = std::make_unique<DcmFileFormat>();
    const int id = Registry::instance().addFile(std::move(file));
    ObjectEntry* entry = Registry::instance().find(id);
    entry->fileName = fileName ? fileName : "";
    if (serviceName != nullptr) {
        entry->serviceName = serviceName;
        entry->command = command;
    }
    *fileId = id;
    return MC_NORMAL_COMPLETION;
}

// The transfer syntax a file object is written in: its (0002,0010), implicit VR little
// endian when it has none.
E_TransferSyntax fileXfer(const ObjectEntry& entry)
{
    OFString uid;
    if (entry.meta != nullptr && entry.meta->findAndGetOFString(DCM_TransferSyntaxUID, uid).good() && !uid.empty()) {
        const DcmXfer xfer(uid.c_str());
        return xfer.getXfer();
    }
    return EXS_LittleEndianImplicit;
}

// Puts a freshly read file into the entry in place of its old contents.
void install(ObjectEntry& entry, std::unique_ptr<DcmFileFormat> file, const ReadResult& result)
{
    dropExtras(entry);
    if (entry.owner)
        Registry::instance().forget(entry.owner.get());
    entry.data = file->getDataset();
    entry.meta = file->getMetaInfo();
    entry.owner = std::move(file);
    entry.cursors.clear();
    entry.walkStarted = false;
    ObjectExtras& extras = extrasFor(entry);
    extras.hasPreamble = true;
    memcpy(extras.preamble.data(), result.preamble, extras.preamble.size());
    const int code = codeFromXfer(fileXfer(entry));
    if (code != 0)
        entry.transferSyntax = code;
}

// A file read in part: the attributes asked for parsed beside the whole read, held as its bytes.
void installPart(ObjectEntry& entry, std::unique_ptr<DcmFileFormat> part, std::vector<uint32_t> tags,
                 std::unique_ptr<EncodedObject> whole, const ReadResult& result)
{
    install(entry, std::move(part), result);
    entry.light = std::make_unique<PartialRead>();
    entry.light->tree.reset(static_cast<DcmFileFormat*>(entry.owner.release()));
    entry.light->tags = std::move(tags);
    entry.data = nullptr;
    entry.meta = nullptr;
    entry.encoded = std::move(whole);
}

// What a read of part of a file made of the bytes it took: the part, or nothing when the file
// is to be read whole after all (a layout the scan leaves to the parser, or a part that did
// not read).
struct PartRead {
    std::unique_ptr<DcmFileFormat> part;
    std::vector<uint32_t> tags;
    std::unique_ptr<EncodedObject> whole;
    ReadResult result;
};

PieceSource bytesSource(const Bytes& bytes)
{
    return [&bytes, given = false](const unsigned char*& data, unsigned long& length, bool& last) mutable {
        data = bytes.data();
        length = given ? 0 : static_cast<unsigned long>(bytes.size());
        last = true;
        given = true;
        return true;
    };
}

PartRead readPart(const unsigned char* bytes, size_t size, const HeaderScan& scan, const std::vector<uint32_t>& wanted,
                  const FileReadOptions& options)
{
    PartRead read;
    Bytes part(bytes, bytes + scan.metaEnd());
    // Sequences stay with the whole: their items get ids that must not point into the part.
    for (const HeaderScan::Span& span : scan.spans())
        if (!span.sequence && std::binary_search(wanted.begin(), wanted.end(), span.tag))
            part.insert(part.end(), bytes + span.begin, bytes + span.end);
    auto file = std::make_unique<DcmFileFormat>();
    read.result = readPart10(bytesSource(part), options, *file);
    if (read.result.status != MC_NORMAL_COMPLETION)
        return read;
    read.result.stopOffset = scan.stopOffset();
    // The whole read stops at the header of the attribute it stops before, as it did here.
    constexpr size_t kStopHeader = 12;
    Bytes kept(bytes, bytes + std::min(size, scan.stopOffset() + kStopHeader));
    read.whole = EncodedObject::fromFileBytes(std::move(kept), options);
    read.part = std::move(file);
    read.tags = scan.tags();
    return read;
}

MC_STATUS openFile(int applicationId, int fileId, void* userInfo, MC_FILE_READ_FUNC readFunction, FileReadMode mode,
                   unsigned long stopTag, long* offset, const std::vector<uint32_t>* wanted = nullptr)
{
    if (readFunction == nullptr)
        return MC_NULL_POINTER_PARM;
    auto lock = Registry::lock();
    MC_STATUS status = checkApplication(applicationId);
    if (status != MC_NORMAL_COMPLETION)
        return status;
    ObjectEntry* entry = nullptr;
    status = Registry::instance().lookupFile(fileId, entry);
    if (status != MC_NORMAL_COMPLETION)
        return status;

    FileReadOptions options;
    options.mode = mode;
    options.stopTag = static_cast<uint32_t>(stopTag);
    auto source = sources().find(fileId);
    if (source != sources().end()) {
        options.diskPath = source->second.path;
        options.knownSize = source->second.size;
        struct stat info {};
        if (options.knownSize == 0 && ::stat(options.diskPath.c_str(), &info) == 0 && S_ISREG(info.st_mode))
            options.knownSize = static_cast<uint64_t>(info.st_size);
        sources().erase(source);
    }
    if (options.knownSize == 0)
        options.knownSize = std::exchange(entry->nextReadSize, 0);
    options.name = options.diskPath.empty() ? entry->fileName : options.diskPath;
    std::vector<char> name(entry->fileName.begin(), entry->fileName.end());
    name.push_back('\0');
    lock.unlockUsingNone();

    // The caller's function runs without the registry lock; the file is parsed into a
    // new object and put in place afterwards.
    bool first = true;
    PieceSource pieces = [&](const unsigned char*& data, unsigned long& length, bool& last) {
        int size = 0;
        void* buffer = nullptr;
        int isLast = 0;
        const MC_STATUS s = readFunction(name.data(), userInfo, &size, &buffer, first ? 1 : 0, &isLast);
        first = false;
        if (s != MC_NORMAL_COMPLETION || size < 0 || (size > 0 && buffer == nullptr))
            return false;
        data = static_cast<const unsigned char*>(buffer);
        length = static_cast<unsigned long>(size);
        last = isLast != 0;
        return true;
    };
    PartRead part;
    Bytes taken;
    bool gathered = false;
    bool takenLast = false;
    bool sourceFailed = false;
    if (wanted != nullptr && mode == FileReadMode::UptoTag && options.diskPath.empty()) {
        // The pieces are gathered until the scan has found the header's first level.
        gathered = true;
        HeaderScan scan(options.stopTag);
        HeaderScan::State state = HeaderScan::State::More;
        // The first piece is scanned where it lies (most often it holds the whole header); it is
        // copied before the next piece is asked for, which may take the caller's buffer.
        const unsigned char* first = nullptr;
        size_t firstLength = 0;
        while (state == HeaderScan::State::More && !sourceFailed && !takenLast) {
            if (first != nullptr)
                taken.assign(first, first + firstLength);
            first = nullptr;
            const unsigned char* data = nullptr;
            unsigned long length = 0;
            sourceFailed = !pieces(data, length, takenLast);
            if (sourceFailed)
                break;
            if (taken.empty() && length > 0) {
                first = data;
                firstLength = length;
            } else if (length > 0) {
                taken.insert(taken.end(), data, data + length);
            }
            state = first != nullptr ? scan.scan(first, firstLength, takenLast)
                                     : scan.scan(taken.data(), taken.size(), takenLast);
        }
        if (state == HeaderScan::State::Done)
            part = first != nullptr ? readPart(first, firstLength, scan, *wanted, options)
                                    : readPart(taken.data(), taken.size(), scan, *wanted, options);
        if (!part.part && first != nullptr)
            taken.assign(first, first + firstLength);
    }
    // A whole read goes over what was gathered first, then on with the caller's pieces.
    bool replayed = !gathered;
    PieceSource whole = [&](const unsigned char*& data, unsigned long& length, bool& last) {
        if (replayed)
            return !sourceFailed && !(gathered && takenLast) && pieces(data, length, last);
        replayed = true;
        if (sourceFailed && taken.empty())
            return false;
        data = taken.data();
        length = static_cast<unsigned long>(taken.size());
        last = takenLast && !sourceFailed;
        return true;
    };
    auto file = std::make_unique<DcmFileFormat>();
    const ReadResult result = part.part ? part.result : readPart10(whole, options, *file);

    lock.lock();
    entry = Registry::instance().find(fileId);
    if (entry == nullptr || entry->kind != ObjectKind::File)
        return MC_INVALID_FILE_ID;
    if (part.part)
        installPart(*entry, std::move(part.part), std::move(part.tags), std::move(part.whole), result);
    else
        install(*entry, std::move(file), result);
    if (result.status != MC_NORMAL_COMPLETION)
        return result.status;
    if (offset != nullptr)
        *offset = static_cast<long>(result.stopOffset);
    // A file read in part is not parsed whole for callbacks it has none of.
    if (entry->callbacks.empty())
        return MC_NORMAL_COMPLETION;
    return provideToCallbacks(lock, fileId);
}

} // namespace

MC_STATUS MC_Create_Empty_File(int* fileId, const char* fileName)
{
    return guarded([&]() -> MC_STATUS {
        return newFile(fileId, fileName, nullptr, 0);
    });
}

MC_STATUS MC_Create_File(int* fileId, const char* fileName, const char* serviceName, unsigned short command)
{
    return guarded([&]() -> MC_STATUS {
        if (serviceName == nullptr)
            return MC_NULL_POINTER_PARM;
        if (!isKnownService(serviceName))
            return MC_INVALID_PARAMETER;
        return newFile(fileId, fileName, serviceName, command);
    });
}

MC_STATUS MC_Open_File(int applicationId, int fileId, void* userInfo, MC_FILE_READ_FUNC readFunction)
{
    return guarded([&]() -> MC_STATUS {
        return openFile(applicationId, fileId, userInfo, readFunction, FileReadMode::Whole, 0, nullptr);
    });
}

MC_STATUS MC_Open_File_Bypass_OBOW(int applicationId, int fileId, void* userInfo, MC_FILE_READ_FUNC readFunction)
{
    return guarded([&]() -> MC_STATUS {
        return openFile(applicationId, fileId, userInfo, readFunction, FileReadMode::BypassOBOW, 0, nullptr);
    });
}

MC_STATUS MC_Open_File_Upto_Tag(int applicationId, int fileId, void* userInfo, unsigned long tag, long* offset,
                                MC_FILE_READ_FUNC readFunction)
{
    return guarded([&]() -> MC_STATUS {
        return openFile(applicationId, fileId, userInfo, readFunction, FileReadMode::UptoTag, tag, offset);
    });
}

MC_STATUS MC_Open_File_Header(int applicationId, int fileId, void* userInfo, unsigned long tag, long* offset,
                              MC_FILE_READ_FUNC readFunction, const unsigned long* wanted, int wantedCount)
{
    return guarded([&]() -> MC_STATUS {
        if (wantedCount < 0 || (wantedCount > 0 && wanted == nullptr))
            return MC_NULL_POINTER_PARM;
        // The character set is always read: every text of the file is decoded by it.
        std::vector<uint32_t> tags{0x00080005};
        for (int i = 0; i < wantedCount; ++i)
            if (wanted[i] <= 0xFFFFFFFFul && ((wanted[i] >> 16) & 1) == 0)
                tags.push_back(static_cast<uint32_t>(wanted[i]));
        std::sort(tags.begin(), tags.end());
        return openFile(applicationId, fileId, userInfo, readFunction, FileReadMode::UptoTag, tag, offset, &tags);
    });
}

MC_STATUS MC_Set_File_Source(int fileId, const char* path, unsigned long long size)
{
    return guarded([&]() -> MC_STATUS {
        auto lock = Registry::lock();
        ObjectEntry* entry = nullptr;
        const MC_STATUS status = Registry::instance().lookupFile(fileId, entry);
        if (status != MC_NORMAL_COMPLETION)
            return status;
        sources()[fileId] = FileSource{path ? path : "", size};
        return MC_NORMAL_COMPLETION;
    });
}

MC_STATUS MC_Write_File_By_Callback(int applicationId, int fileId, int padding, void* userInfo,
                                    MC_FILE_WRITE_FUNC writeFunction)
{
    return guarded([&]() -> MC_STATUS {
        if (writeFunction == nullptr)
            return MC_NULL_POINTER_PARM;
        if (padding < 0)
            return MC_INVALID_PARAMETER;
        auto lock = Registry::lock();
        MC_STATUS status = checkApplication(applicationId);
        if (status != MC_NORMAL_COMPLETION)
            return status;
        ObjectEntry* entry = nullptr;
        status = Registry::instance().lookupFile(fileId, entry);
        if (status != MC_NORMAL_COMPLETION)
            return status;
        if ((status = supplyFromCallbacks(lock, fileId)) != MC_NORMAL_COMPLETION)
            return status;
        if ((status = Registry::instance().lookupFile(fileId, entry)) != MC_NORMAL_COMPLETION)
            return status;
        auto* file = static_cast<DcmFileFormat*>(entry->owner.get());
        const ObjectExtras& extras = extrasFor(*entry);
        const std::array<unsigned char, 128> preamble = extras.preamble;
        const bool hasPreamble = extras.hasPreamble;
        std::vector<char> name(entry->fileName.begin(), entry->fileName.end());
        name.push_back('\0');

        // The object is encoded under the lock; the lock is let go while the caller's
        // function takes each piece (the object itself is used by this thread only).
        PieceSink sink = [&](const unsigned char* data, unsigned long length, bool first, bool last) {
            lock.unlock();
            const MC_STATUS s = writeFunction(name.data(), userInfo, static_cast<int>(length),
                                              const_cast<unsigned char*>(data), first ? 1 : 0, last ? 1 : 0);
            lock.lock();
            return s == MC_NORMAL_COMPLETION;
        };
        const E_TransferSyntax xfer = fileXfer(*entry);
        prepareDirectoryForWrite(*entry, xfer, configuredEncoding());
        // Pixel data in another form than the syntax asks for go through the registered
        // codec functions; the object itself keeps its own pixel data.
        if ((extras.compress != nullptr || extras.decompress != nullptr) && pixelsNeedConversion(*file->getDataset(), xfer)) {
            DcmFileFormat converted(*file);
            const MC_COMPRESSION_FUNC compress = extras.compress;
            const MC_COMPRESSION_FUNC decompress = extras.decompress;
            if ((status = convertPixels(lock, fileId, *converted.getDataset(), pixelsXfer(*file->getDataset()), xfer,
                                        compress, decompress)) != MC_NORMAL_COMPLETION)
                return status;
            return writePart10(converted, xfer, hasPreamble ? preamble.data() : nullptr, padding, sink);
        }
        return writePart10(*file, xfer, hasPreamble ? preamble.data() : nullptr, padding, sink);
    });
}

MC_STATUS MC_Reset_Filename(int fileId, const char* fileName)
{
    return guarded([&]() -> MC_STATUS {
        auto lock = Registry::lock();
        ObjectEntry* entry = nullptr;
        const MC_STATUS status = Registry::instance().lookupFile(fileId, entry);
        if (status != MC_NORMAL_COMPLETION)
            return status;
        entry->fileName = fileName ? fileName : "";
        return MC_NORMAL_COMPLETION;
    });
}

MC_STATUS MC_Get_Filename(int fileId, char* buffer, int bufferSize)
{
    return guarded([&]() -> MC_STATUS {
        if (buffer == nullptr)
            return MC_NULL_POINTER_PARM;
        auto lock = Registry::lock();
        ObjectEntry* entry = nullptr;
        const MC_STATUS status = Registry::instance().lookupFile(fileId, entry);
        if (status != MC_NORMAL_COMPLETION)
            return status;
        if (bufferSize <= 0 || entry->fileName.size() + 1 > static_cast<size_t>(bufferSize))
            return MC_BUFFER_TOO_SMALL;
        memcpy(buffer, entry->fileName.c_str(), entry->fileName.size() + 1);
        return MC_NORMAL_COMPLETION;
    });
}

MC_STATUS MC_Get_File_Length(int fileId, unsigned long* length)
{
    return guarded([&]() -> MC_STATUS {
        if (length == nullptr)
            return MC_NULL_POINTER_PARM;
        auto lock = Registry::lock();
        ObjectEntry* entry = nullptr;
        const MC_STATUS status = Registry::instance().lookupFile(fileId, entry);
        if (status != MC_NORMAL_COMPLETION)
            return status;
        auto* file = static_cast<DcmFileFormat*>(entry->owner.get());
        uint64_t total = 0;
        const MC_STATUS result = writePart10(*file, fileXfer(*entry), nullptr, 0,
            [&total](const unsigned char*, unsigned long n, bool, bool) { total += n; return true; });
        if (result == MC_NORMAL_COMPLETION)
            *length = static_cast<unsigned long>(total);
        return result;
    });
}

MC_STATUS MC_Set_File_Preamble(int fileId, const char* preamble)
{
    return guarded([&]() -> MC_STATUS {
        if (preamble == nullptr)
            return MC_NULL_POINTER_PARM;
        auto lock = Registry::lock();
        ObjectEntry* entry = nullptr;
        const MC_STATUS status = Registry::instance().lookupFile(fileId, entry);
        if (status != MC_NORMAL_COMPLETION)
            return status;
        ObjectExtras& extras = extrasFor(*entry);
        memcpy(extras.preamble.data(), preamble, extras.preamble.size());
        extras.hasPreamble = true;
        return MC_NORMAL_COMPLETION;
    });
}

MC_STATUS MC_Get_File_Preamble(int fileId, char* preamble)
{
    return guarded([&]() -> MC_STATUS {
        if (preamble == nullptr)
            return MC_NULL_POINTER_PARM;
        auto lock = Registry::lock();
        ObjectEntry* entry = nullptr;
        const MC_STATUS status = Registry::instance().lookupFile(fileId, entry);
        if (status != MC_NORMAL_COMPLETION)
            return status;
        const ObjectExtras& extras = extrasFor(*entry);
        memcpy(preamble, extras.preamble.data(), extras.preamble.size());
        return MC_NORMAL_COMPLETION;
    });
}

MC_STATUS MC_Message_To_File(int msgId, const char* fileName)
{
    return guarded([&]() -> MC_STATUS {
        auto lock = Registry::lock();
        ObjectEntry* entry = nullptr;
        MC_STATUS status = Registry::instance().lookupMessage(msgId, entry);
        if (status != MC_NORMAL_COMPLETION)
            return status;
        if (entry->kind != ObjectKind::Message || !entry->owner)
            return MC_INVALID_MESSAGE_ID;
        auto* dataset = static_cast<DcmDataset*>(entry->owner.release());
        auto file = std::make_unique<DcmFileFormat>(dataset, OFFalse);
        entry->data = file->getDataset();
        entry->meta = file->getMetaInfo();
        entry->owner = std::move(file);
        entry->kind = ObjectKind::File;
        entry->fileName = fileName ? fileName : "";
        return MC_NORMAL_COMPLETION;
    });
}

MC_STATUS MC_File_To_Message(int fileId)
{
    return guarded([&]() -> MC_STATUS {
        auto lock = Registry::lock();
        ObjectEntry* entry = nullptr;
        MC_STATUS status = Registry::instance().lookupFile(fileId, entry);
        if (status != MC_NORMAL_COMPLETION)
            return status;
        auto* file = static_cast<DcmFileFormat*>(entry->owner.get());
        const int code = codeFromXfer(fileXfer(*entry));
        dropExtras(*entry);
        Registry::instance().forget(file->getMetaInfo());
        std::unique_ptr<DcmDataset> dataset(file->getAndRemoveDataset());
        entry->meta = nullptr;
        entry->data = dataset.get();
        entry->owner = std::move(dataset);
        entry->kind = ObjectKind::Message;
        if (code != 0)
            entry->transferSyntax = code;
        return MC_NORMAL_COMPLETION;
    });
}
