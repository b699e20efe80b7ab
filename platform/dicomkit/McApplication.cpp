/*
 * Entry points with which a caller registers application titles, ties attribute callbacks to them
 * and passes those callbacks to messages. Each function runs its body inside guarded and returns
 * an error before doing any work while the kit is not initialized. Titles and callbacks are kept
 * by the Applications singleton under the application id. MC_Set_Message_Callbacks is the link to
 * messages: it takes what the application holds and assigns it to a message entry in the registry,
 * so callbacks are registered before it is called.
 */
#include "dicomkit/McApplication.h"
#include "dicomkit/internal/Guard.h"

#include "dicomkit/internal/Applications.h"
#include "dicomkit/internal/KitConfig.h"
#include "dicomkit/internal/Registry.h"
#include "dicomkit/internal/ValueAccess.h"

#include <cstring>

using dicomkit::Applications;
using dicomkit::AttributeCallback;

namespace {

// Asked afresh at each call and not remembered here, so the answer follows the current state of
// the kit.
bool initialized()
{
    return dicomkit::KitConfig::instance().isInitialized();
}

} // namespace

MC_STATUS MC_Register_Application(int* applicationId, const char* aeTitle)
{
    return dicomkit::guarded([&]() -> MC_STATUS {
        if (!initialized())
            return MC_LIBRARY_NOT_INITIALIZED;
        if (!applicationId)
            return MC_NULL_POINTER_PARM;
        // The id goes into a local first, so the caller's variable changes only when the
        // registration succeeds.
        int id = 0;
        const MC_STATUS status = Applications::instance().registerTitle(aeTitle, id);
        if (status == MC_NORMAL_COMPLETION)
            *applicationId = id;
        return status;
    });
}

MC_STATUS MC_Release_Application(int* applicationId)
{
    return dicomkit::guarded([&]() -> MC_STATUS {
        if (!initialized())
            return MC_LIBRARY_NOT_INITIALIZED;
        if (!applicationId)
            return MC_NULL_POINTER_PARM;
        const MC_STATUS status = Applications::instance().release(*applicationId);
        // Clearing the id keeps the caller from using a released application by mistake. After a
        // failure it stays, so the caller still knows which one was meant.
        if (status == MC_NORMAL_COMPLETION)
            *applicationId = 0;
        return status;
    });
}

// Copies the title with its terminating zero, or leaves the buffer alone and returns an error; a
// title is never cut short.
MC_STATUS MC_Get_Application_Title(int applicationId, int bufferSize, char* buffer)
{
    return dicomkit::guarded([&]() -> MC_STATUS {
        if (!initialized())
            return MC_LIBRARY_NOT_INITIALIZED;
        if (!buffer)
            return MC_NULL_POINTER_PARM;
        dicomkit::Application application;
        const MC_STATUS status = Applications::instance().find(applicationId, application);
        if (status != MC_NORMAL_COMPLETION)
            return status;
        // The size is tested for zero and below first, because the cast would turn a negative one
        // into a huge number. The comparison leaves room for the terminating zero: a title of 16
        // characters needs a buffer of 17.
        if (bufferSize <= 0 || application.aeTitle.size() >= static_cast<size_t>(bufferSize))
            return MC_BUFFER_TOO_SMALL;
        std::memcpy(buffer, application.aeTitle.c_str(), application.aeTitle.size() + 1);
        return MC_NORMAL_COMPLETION;
    });
}

MC_STATUS MC_Register_Callback_Function(int applicationId, unsigned long tag, void* userInfo,
                                        MC_ATTRIBUTE_CALLBACK callback)
{
    return dicomkit::guarded([&]() -> MC_STATUS {
        if (!initialized())
            return MC_LIBRARY_NOT_INITIALIZED;
        if (!callback)
            return MC_NULL_POINTER_PARM;
        // An unsigned long has 64 bits on this platform, while a tag has 32. Without this test the
        // cast below would drop the upper bits and register a different tag.
        if (tag > 0xFFFFFFFFul)
            return MC_INVALID_TAG;
        AttributeCallback entry;
        entry.tag = static_cast<uint32_t>(tag);
        // The pointer is handed on as given; nothing here reads what it points to or takes
        // ownership of it.
        entry.userInfo = userInfo;
        entry.function = callback;
        return Applications::instance().setCallback(applicationId, entry);
    });
}

MC_STATUS MC_Register_pCallback_Function(int applicationId, const char* privateCreator,
                                         unsigned short group, unsigned char elementByte,
                                         void* userInfo, MC_PRIVATE_ATTRIBUTE_CALLBACK callback)
{
    return dicomkit::guarded([&]() -> MC_STATUS {
        if (!initialized())
            return MC_LIBRARY_NOT_INITIALIZED;
        if (!callback)
            return MC_NULL_POINTER_PARM;
        // Checked before the entry is filled, so a refused creator or group leaves the
        // registrations as they were.
        const MC_STATUS status = dicomkit::checkPrivateName(privateCreator, group);
        if (status != MC_NORMAL_COMPLETION)
            return status;
        AttributeCallback entry;
        // A private attribute is named by creator, group and the low byte of its element, not by a
        // full tag, because the block a creator gets can differ between data sets. Byte 0x10 is
        // element 0x1110 in block 0x11 and 0x1210 in block 0x12.
        entry.isPrivate = true;
        entry.creator = privateCreator;
        entry.group = group;
        entry.elementByte = elementByte;
        entry.userInfo = userInfo;
        entry.privateFunction = callback;
        return Applications::instance().setCallback(applicationId, entry);
    });
}

MC_STATUS MC_Release_Callback_Function(int applicationId, unsigned long tag)
{
    return dicomkit::guarded([&]() -> MC_STATUS {
        if (!initialized())
            return MC_LIBRARY_NOT_INITIALIZED;
        AttributeCallback key;
        key.tag = static_cast<uint32_t>(tag);
        return Applications::instance().releaseCallback(applicationId, key);
    });
}

MC_STATUS MC_Release_pCallback_Function(int applicationId, const char* privateCreator,
                                        unsigned short group, unsigned char elementByte)
{
    return dicomkit::guarded([&]() -> MC_STATUS {
        if (!initialized())
            return MC_LIBRARY_NOT_INITIALIZED;
        const MC_STATUS status = dicomkit::checkPrivateName(privateCreator, group);
        if (status != MC_NORMAL_COMPLETION)
            return status;
        // Carries the same four identifying fields that MC_Register_pCallback_Function fills in,
        // and they must have the same values as there. The function and the user pointer are not
        // needed to name a registration.
        AttributeCallback key;
        key.isPrivate = true;
        key.creator = privateCreator;
        key.group = group;
        key.elementByte = elementByte;
        return Applications::instance().releaseCallback(applicationId, key);
    });
}

MC_STATUS MC_Set_Message_Callbacks(int applicationId, int messageId)
{
    return dicomkit::guarded([&]() -> MC_STATUS {
        if (!initialized())
            return MC_LIBRARY_NOT_INITIALIZED;
        // The application is looked up before the registry lock is taken, so an unknown id returns
        // without locking the registry.
        dicomkit::Application application;
        MC_STATUS status = Applications::instance().find(applicationId, application);
        if (status != MC_NORMAL_COMPLETION)
            return status;
        // Held until the function returns, because the entry found below belongs to the registry
        // and must stay valid while it is written.
        auto lock = dicomkit::Registry::lock();
        dicomkit::ObjectEntry* entry = nullptr;
        status = dicomkit::Registry::instance().lookupMessage(messageId, entry);
        if (status != MC_NORMAL_COMPLETION)
            return status;
        // An assignment, not a merge: callbacks the message had from an earlier call are replaced,
        // and an application without callbacks leaves it with none.
        entry->callbacks = application.callbacks;
        return MC_NORMAL_COMPLETION;
    });
}
