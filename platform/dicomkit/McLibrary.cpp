/*
 * Puts the library-wide calls of the toolkit on top of one shared KitConfig instance, which holds
 * the configuration, the log settings and the initialized state. The ini path has to be set first,
 * then initialization prepares DCMTK's global dictionary before KitConfig starts; release goes
 * through KitConfig first and then empties the network, application and object stores. Most calls
 * run their body inside guarded and hand its status back, while the numeric and boolean
 * configuration calls and the log setters forward directly.
 */
#include "dicomkit/McLibrary.h"
#include "dicomkit/internal/Guard.h"

#include "dicomkit/internal/Applications.h"
#include "dicomkit/internal/CompiledDictionary.h"
#include "dicomkit/internal/KitConfig.h"
#include "dicomkit/internal/NetConfig.h"
#include "dicomkit/internal/NetLibrary.h"
#include "dicomkit/internal/Registry.h"

#include <dcmtk/config/osconfig.h>
#include <dcmtk/dcmdata/dcdict.h>
#include <dcmtk/dcmdata/dcuid.h>
#include <dcmtk/dcmdata/dcvr.h>

#include <malloc.h>

#include <cstdio>
#include <cstring>

using dicomkit::KitConfig;

MC_STATUS MC_Set_MergeINI(const char* fileName)
{
    return dicomkit::guarded([&]() -> MC_STATUS {
        if (!fileName)
            return MC_NULL_POINTER_PARM;
        // The path is refused once the library is running, so a later change of file needs a
        // release first; MC_Library_Reset takes no path.
        if (KitConfig::instance().isInitialized())
            return MC_LIBRARY_ALREADY_INITIALIZED;
        KitConfig::instance().setIniPath(fileName);
        return MC_NORMAL_COMPLETION;
    });
}

MC_STATUS MC_Library_Initialization(MC_CONFIG_PROVIDER, MC_CONFIG_PROVIDER, MC_CONFIG_PROVIDER)
{
    return dicomkit::guarded([&]() -> MC_STATUS {
        // Has to precede the check below, which looks at DCMTK's global dictionary and ends the
        // start before KitConfig is initialized if nothing is loaded.
        dicomkit::installCompiledDictionary();
        if (!dcmDataDict.isDictionaryLoaded()) {
            KitConfig::instance().log(MC_LOG_ERROR, "The DICOM data dictionary is not loaded");
            return MC_CONFIG_INFO_ERROR;
        }
        // Archives relabel values as UN (SOP Instance UID, Modality, ...); where the
        // dictionary knows the tag they are read with its VR, as other readers do.
        dcmEnableUnknownVRConversion.set(OFTrue);
        return KitConfig::instance().initialize();
    });
}

MC_STATUS MC_Get_Configuration_Problem(int bufferSize, char* buffer)
{
    return dicomkit::guarded([&]() -> MC_STATUS {
        if (!buffer)
            return MC_NULL_POINTER_PARM;
        const std::string text = KitConfig::instance().configurationProblem();
        // Equality is too small as well, because the terminating null needs a byte: a text of 10
        // characters needs a bufferSize of 11, and an empty text needs 1. The buffer is left
        // untouched on this failure.
        if (bufferSize <= 0 || static_cast<size_t>(bufferSize) <= text.size())
            return MC_BUFFER_TOO_SMALL;
        std::memcpy(buffer, text.c_str(), text.size() + 1);
        return MC_NORMAL_COMPLETION;
    });
}

MC_STATUS MC_Library_Release()
{
    return dicomkit::guarded([&]() -> MC_STATUS {
        // Comes first so that a refused release returns with connections, applications and objects
        // still in place.
        const MC_STATUS status = KitConfig::instance().release();
        if (status != MC_NORMAL_COMPLETION)
            return status;
        dicomkit::NetLibrary::release();
        dicomkit::NetConfig::instance().clear();
        dicomkit::Applications::instance().clear();
        // The registry lock is taken just for the last step and held until the lambda returns, so
        // the network and application clean-up above runs without this function holding it.
        auto lock = dicomkit::Registry::lock();
        dicomkit::Registry::instance().clear();
        return MC_NORMAL_COMPLETION;
    });
}

MC_STATUS MC_Library_Reset()
{
    return dicomkit::guarded([&]() -> MC_STATUS {
        return KitConfig::instance().reset();
    });
}

// These six pass the value or pointer on unchecked and return KitConfig's status as it is.
MC_STATUS MC_Set_Bool_Config_Value(BoolParm parm, int value) { return KitConfig::instance().setBool(parm, value); }
MC_STATUS MC_Get_Bool_Config_Value(BoolParm parm, int* value) { return KitConfig::instance().getBool(parm, value); }
MC_STATUS MC_Set_Int_Config_Value(IntParm parm, int value) { return KitConfig::instance().setInt(parm, value); }
MC_STATUS MC_Get_Int_Config_Value(IntParm parm, int* value) { return KitConfig::instance().getInt(parm, value); }
MC_STATUS MC_Set_Long_Config_Value(LongParm parm, long value) { return KitConfig::instance().setLong(parm, value); }
MC_STATUS MC_Get_Long_Config_Value(LongParm parm, long* value) { return KitConfig::instance().getLong(parm, value); }

MC_STATUS MC_Set_String_Config_Value(StringParm parm, const char* value)
{
    return dicomkit::guarded([&]() -> MC_STATUS {
        return KitConfig::instance().setString(parm, value);
    });
}

MC_STATUS MC_Get_String_Config_Value(StringParm parm, int bufferSize, char* buffer)
{
    return dicomkit::guarded([&]() -> MC_STATUS {
        return KitConfig::instance().getString(parm, bufferSize, buffer);
    });
}

MC_STATUS MC_Set_Log_Destination(LogParm parm, int destination)
{
    return dicomkit::guarded([&]() -> MC_STATUS {
        return KitConfig::instance().setLogDestination(parm, destination);
    });
}

MC_STATUS MC_Get_Log_Destination(LogParm parm, int* destination)
{
    return dicomkit::guarded([&]() -> MC_STATUS {
        return KitConfig::instance().getLogDestination(parm, destination);
    });
}

MC_STATUS MC_Get_Version_String(int bufferSize, char* buffer)
{
    return dicomkit::guarded([&]() -> MC_STATUS {
        if (!buffer)
            return MC_NULL_POINTER_PARM;
        char text[128];
        std::snprintf(text, sizeof text, "Pelidor DICOM kit 1.0 (DCMTK %s)", OFFIS_DCMTK_VERSION_STRING);
        const size_t length = std::strlen(text);
        // The sign is tested before the cast, since a negative size turned into size_t would look
        // like a huge buffer.
        if (bufferSize <= 0 || length >= static_cast<size_t>(bufferSize)) {
            // Unlike MC_Get_Configuration_Problem, a short buffer is left as an empty string here,
            // provided it has at least one byte.
            if (bufferSize > 0)
                buffer[0] = '\0';
            return MC_BUFFER_TOO_SMALL;
        }
        std::memcpy(buffer, text, length + 1);
        return MC_NORMAL_COMPLETION;
    });
}

void MC_Set_Log_Prefix(const char* prefix)
{
    KitConfig::instance().setLogPrefix(prefix);
}

void MC_Register_MemoryLog_Function(MC_MEMORY_LOG_FUNCTION function)
{
    KitConfig::instance().setMemoryLog(function);
}

// The timeout is ignored; the trim runs at once in the calling thread.
MC_STATUS MC_Cleanup_Memory(int)
{
    return dicomkit::guarded([&]() -> MC_STATUS {
        if (!KitConfig::instance().isInitialized())
            return MC_LIBRARY_NOT_INITIALIZED;
        // The argument 0 asks glibc to keep no extra padding at the top of the heap. Its result is
        // dropped, so normal completion doesn't mean that memory was returned.
        malloc_trim(0);
        return MC_NORMAL_COMPLETION;
    });
}
