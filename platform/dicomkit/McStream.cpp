#include "dicomkit/McStream.h"
#include "dicomkit/internal/Guard.h"

#include "dicomkit/internal/AttributeCallbacks.h"
#include "dicomkit/internal/DatasetIO.h"
#include "dicomkit/internal/ObjectExtras.h"
#include "dicomkit/internal/PixelConversion.h"
#include "dicomkit/internal/Registry.h"
#include "dicomkit/internal/XferTable.h"

using namespace dicomkit;

namespace {

MC_STATUS streamToMessage(int msgId, unsigned long startTag, unsigned long stopTag, TRANSFER_SYNTAX syntax,
                          unsigned long* errorTag, long* offset, void* userInfo, MC_STREAM_READ_FUNC readFunction)
{
    if (readFunction == nullptr)
        return MC_NULL_POINTER_PARM;
    const E_TransferSyntax xfer = xferFromCode(syntax);
    if (xfer == EXS_Unknown)
        return MC_INVALID_TRANSFER_SYNTAX;
    auto lock = Registry::lock();
    ObjectEntry* entry = nullptr;
    const MC_STATUS status = Registry::instance().lookup(msgId, entry);
    if (status != MC_NORMAL_COMPLETION)
        return status;

    const uint64_t knownSize = std::exchange(entry->nextReadSize, 0);
    // Parsing takes what the function supplies; the lock is let go while it runs.
    bool first = true;
    PieceSource pieces = [&](const unsigned char*& data, unsigned long& length, bool& last) {
        int size = 0;
        void* buffer = nullptr;
        int isLast = 0;
        lock.unlock();
        const MC_STATUS s = readFunction(msgId, userInfo, first ? 1 : 0, &size, &buffer, &isLast);
        lock.lock();
        first = false;
        if (s != MC_NORMAL_COMPLETION || size < 0 || (size > 0 && buffer == nullptr))
            return false;
        data = static_cast<const unsigned char*>(buffer);
        length = static_cast<unsigned long>(size);
        last = isLast != 0;
        return true;
    };
    DcmDataset parsed;
    const ReadResult result = readRawDataset(pieces, xfer, static_cast<uint32_t>(startTag),
                                             static_cast<uint32_t>(stopTag), parsed, knownSize);
    entry = Registry::instance().find(msgId);
    if (entry == nullptr)
        return MC_INVALID_MESSAGE_ID;
    // Attributes read replace those of the same tag; items inside replaced ones lose their ids.
    while (parsed.card() > 0) {
        DcmElement* element = parsed.remove(static_cast<unsigned long>(0));
        if (element == nullptr)
            break;
        DcmItem* container = entry->containerFor((static_cast<uint32_t>(element->getGTag()) << 16) | element->getETag());
        if (DcmElement* old = nullptr; container->findAndGetElement(element->getTag(), old, OFFalse).good() && old) {
            Registry::instance().forget(old);
            Registry::instance().unmarkNoValue(old);
        }
        if (container->insert(element, OFTrue).bad())
            delete element;
    }
    if (entry->kind == ObjectKind::Message && entry->transferSyntax == 0)
        entry->transferSyntax = syntax;
    if (errorTag != nullptr && result.status != MC_NORMAL_COMPLETION)
        *errorTag = result.errorTag;
    if (result.status != MC_NORMAL_COMPLETION)
        return result.status;
    if (offset != nullptr)
        *offset = static_cast<long>(result.stopOffset);
    return provideToCallbacks(lock, msgId);
}

} // namespace

MC_STATUS MC_Set_Read_Size(int id, unsigned long long size)
{
    return guarded([&]() -> MC_STATUS {
        auto lock = Registry::lock();
        ObjectEntry* entry = Registry::instance().find(id);
        if (entry == nullptr)
            return MC_INVALID_MESSAGE_ID;
        entry->nextReadSize = size;
        return MC_NORMAL_COMPLETION;
    });
}

MC_STATUS MC_Stream_To_Message(int msgId, unsigned long startTag, unsigned long stopTag, TRANSFER_SYNTAX syntax,
                               unsigned long* errorTag, void* userInfo, MC_STREAM_READ_FUNC readFunction)
{
    return guarded([&]() -> MC_STATUS {
        return streamToMessage(msgId, startTag, stopTag, syntax, errorTag, nullptr, userInfo, readFunction);
    });
}

MC_STATUS MC_Stream_To_Message_With_Offset(int msgId, unsigned long startTag, unsigned long stopTag,
                                           TRANSFER_SYNTAX syntax, unsigned long* errorTag, long* offset,
                                           void* userInfo, MC_STREAM_READ_FUNC readFunction)
{
    return guarded([&]() -> MC_STATUS {
        return streamToMessage(msgId, startTag, stopTag, syntax, errorTag, offset, userInfo, readFunction);
    });
}

MC_STATUS MC_Message_To_Stream(int msgId, unsigned long startTag, unsigned long stopTag, TRANSFER_SYNTAX syntax,
                               void* userInfo, MC_STREAM_WRITE_FUNC writeFunction)
{
    return guarded([&]() -> MC_STATUS {
        if (writeFunction == nullptr)
            return MC_NULL_POINTER_PARM;
        const E_TransferSyntax xfer = xferFromCode(syntax);
        if (xfer == EXS_Unknown)
            return MC_INVALID_TRANSFER_SYNTAX;
        auto lock = Registry::lock();
        ObjectEntry* entry = nullptr;
        MC_STATUS status = Registry::instance().lookup(msgId, entry);
        if (status != MC_NORMAL_COMPLETION)
            return status;
        if ((status = supplyFromCallbacks(lock, msgId)) != MC_NORMAL_COMPLETION)
            return status;
        if ((status = Registry::instance().lookup(msgId, entry)) != MC_NORMAL_COMPLETION)
            return status;
        PieceSink sink = [&](const unsigned char* data, unsigned long length, bool first, bool last) {
            lock.unlock();
            const MC_STATUS s = writeFunction(msgId, userInfo, static_cast<int>(length), const_cast<unsigned char*>(data),
                                              first ? 1 : 0, last ? 1 : 0);
            lock.lock();
            return s == MC_NORMAL_COMPLETION;
        };
        const ObjectExtras& extras = extrasFor(*entry);
        if ((extras.compress != nullptr || extras.decompress != nullptr) && pixelsNeedConversion(*entry->data, xfer)) {
            // The message keeps its own pixel data; a copy is converted and streamed.
            std::unique_ptr<DcmItem> converted(static_cast<DcmItem*>(entry->data->clone()));
            const MC_COMPRESSION_FUNC compress = extras.compress;
            const MC_COMPRESSION_FUNC decompress = extras.decompress;
            if ((status = convertPixels(lock, msgId, *converted, pixelsXfer(*entry->data), xfer, compress,
                                        decompress)) != MC_NORMAL_COMPLETION)
                return status;
            return writeRawDataset(*converted, static_cast<uint32_t>(startTag), static_cast<uint32_t>(stopTag), xfer,
                                   sink);
        }
        return writeRawDataset(*entry->data, static_cast<uint32_t>(startTag), static_cast<uint32_t>(stopTag), xfer, sink);
    });
}

MC_STATUS MC_Get_Stream_Length(int msgId, unsigned long startTag, unsigned long stopTag, TRANSFER_SYNTAX syntax,
                               unsigned long* length)
{
    return guarded([&]() -> MC_STATUS {
        if (length == nullptr)
            return MC_NULL_POINTER_PARM;
        const E_TransferSyntax xfer = xferFromCode(syntax);
        if (xfer == EXS_Unknown)
            return MC_INVALID_TRANSFER_SYNTAX;
        auto lock = Registry::lock();
        ObjectEntry* entry = nullptr;
        const MC_STATUS status = Registry::instance().lookup(msgId, entry);
        if (status != MC_NORMAL_COMPLETION)
            return status;
        return rawDatasetLength(*entry->data, static_cast<uint32_t>(startTag), static_cast<uint32_t>(stopTag), xfer,
                                *length);
    });
}
