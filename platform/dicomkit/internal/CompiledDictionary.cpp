#include "dicomkit/internal/CompiledDictionary.h"

#include <dcmtk/config/osconfig.h>
#include <dcmtk/dcmdata/dcdict.h>
#include <dcmtk/dcmdata/dcdicent.h>

#include <cstdlib>
#include <iterator>
#include <sys/stat.h>

namespace dicomkit {

namespace {

struct DictionarySource {
    const char* path;
    long long size;
};

struct DictionaryRow {
    unsigned short group, element, upperGroup, upperElement;
    int vr, groupRestriction, elementRestriction, vmMin, vmMax;
    const char* name;
    const char* version;
    const char* creator;
};

#include "DictionaryTable.inc"

bool dictionarySourcesUnchanged()
{
    for (const DictionarySource& source : kDictionarySources) {
        struct stat info{};
        if (stat(source.path, &info) != 0 || static_cast<long long>(info.st_size) != source.size)
            return false;
    }
    return true;
}

// The global dictionary, created empty but for its skeleton: the toolkit builds it on first
// use from the path in DCMDICTPATH, here an empty file, which is put back at once.
DcmDataDictionary& createEmptyGlobalDictionary(bool wasSetEmpty)
{
    setenv(DCM_DICT_ENVIRONMENT_VARIABLE, "/dev/null", 1);
    DcmDataDictionary& dictionary = dcmDataDict.wrlock();
    if (wasSetEmpty)
        setenv(DCM_DICT_ENVIRONMENT_VARIABLE, "", 1);
    else
        unsetenv(DCM_DICT_ENVIRONMENT_VARIABLE);
    return dictionary;
}

} // namespace

void addCompiledDictionaryRows(DcmDataDictionary& dictionary)
{
    // The rows point at the table's literals: nothing is copied.
    for (const DictionaryRow& row : kDictionaryRows) {
        auto* entry = new DcmDictEntry(row.group, row.element, row.upperGroup, row.upperElement,
                                       DcmVR(static_cast<DcmEVR>(row.vr)), row.name, row.vmMin, row.vmMax,
                                       row.version, OFFalse, row.creator);
        entry->setGroupRangeRestriction(static_cast<DcmDictRangeRestriction>(row.groupRestriction));
        entry->setElementRangeRestriction(static_cast<DcmDictRangeRestriction>(row.elementRestriction));
        dictionary.addEntry(entry);
    }
}

bool installCompiledDictionary()
{
    const char* own = std::getenv(DCM_DICT_ENVIRONMENT_VARIABLE);
    if ((own != nullptr && *own != '\0') || !dictionarySourcesUnchanged())
        return false;
    DcmDataDictionary& dictionary = createEmptyGlobalDictionary(own != nullptr);
    // Built before (something used the toolkit first): it holds the text files already.
    const bool fresh = dictionary.numberOfEntries() == 0;
    if (fresh)
        addCompiledDictionaryRows(dictionary);
    dcmDataDict.wrunlock();
    return fresh;
}

} // namespace dicomkit
