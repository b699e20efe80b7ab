#include "dicomkit/McDuplicate.h"
#include "dicomkit/internal/Guard.h"

#include "dicomkit/internal/KitConfig.h"
#include "dicomkit/internal/PixelConversion.h"
#include "dicomkit/internal/Registry.h"
#include "dicomkit/internal/XferTable.h"

#include <dcmtk/dcmdata/dcdeftag.h>

using namespace dicomkit;

MC_STATUS MC_Duplicate_Message(int sourceId, int* destinationId, TRANSFER_SYNTAX syntax,
                               MC_COMPRESSION_FUNC compress, MC_COMPRESSION_FUNC decompress)
{
    return guarded([&]() -> MC_STATUS {
        if (destinationId == nullptr)
            return MC_NULL_POINTER_PARM;
        const E_TransferSyntax to = xferFromCode(syntax);
        if (to == EXS_Unknown)
            return MC_INVALID_TRANSFER_SYNTAX;
        auto lock = Registry::lock();
        if (!KitConfig::instance().isInitialized())
            return MC_LIBRARY_NOT_INITIALIZED;
        ObjectEntry* source = nullptr;
        MC_STATUS status = Registry::instance().lookupMessage(sourceId, source);
        if (status != MC_NORMAL_COMPLETION)
            return status;
        E_TransferSyntax from = xferFromCode(source->transferSyntax);
        OFString uid;
        if (source->meta != nullptr && source->meta->findAndGetOFString(DCM_TransferSyntaxUID, uid).good())
            from = DcmXfer(uid.c_str()).getXfer();
        const std::string service = source->serviceName;
        const unsigned short command = source->command;

        auto copy = std::make_unique<DcmDataset>(*static_cast<DcmDataset*>(source->data));
        // The codecs run without the lock; the copy is not yet known to anybody else.
        status = convertPixels(lock, sourceId, *copy, from, to, compress, decompress);
        if (status != MC_NORMAL_COMPLETION)
            return status;
        const int id = Registry::instance().addMessage(std::move(copy));
        ObjectEntry* entry = Registry::instance().find(id);
        entry->transferSyntax = syntax;
        entry->serviceName = service;
        entry->command = command;
        *destinationId = id;
        return MC_NORMAL_COMPLETION;
    });
}
