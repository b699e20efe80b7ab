/*
 * Keeps one directory index in an object's extras, built from its data set on first request and
 * lent out as a plain pointer. The write step uses the same lookup, so it works on the index that
 * the directory calls changed.
 */
#include "dicomkit/internal/DirAccess.h"

#include "dicomkit/internal/ObjectExtras.h"

#include <dcmtk/dcmdata/dcdeftag.h>

namespace dicomkit {

MC_STATUS directoryOf(ObjectEntry& entry, DirIndex*& index)
{
    ObjectExtras& extras = extrasFor(entry);
    if (!extras.dir) {
        std::unique_ptr<DirIndex> built;
        const MC_STATUS status = DirIndex::build(*static_cast<DcmDataset*>(entry.data), built);
        if (status != MC_NORMAL_COMPLETION)
            return status;
        // Stored only after a successful build, so a failed one is tried again on the next call.
        extras.dir = std::move(built);
    }
    index = extras.dir.get();
    return MC_NORMAL_COMPLETION;
}

void prepareDirectoryForWrite(ObjectEntry& entry, E_TransferSyntax xfer, E_EncodingType encoding)
{
    if (entry.kind != ObjectKind::File || !entry.data->tagExists(DCM_DirectoryRecordSequence))
        return;
    DirIndex* index = nullptr;
    if (directoryOf(entry, index) != MC_NORMAL_COMPLETION)
        return;
    index->writeOffsets(*static_cast<DcmFileFormat*>(entry.owner.get()), xfer, encoding);
}

} // namespace dicomkit
