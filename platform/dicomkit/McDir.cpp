#include "dicomkit/McDir.h"
#include "dicomkit/internal/Guard.h"

#include "dicomkit/internal/DirAccess.h"
#include "dicomkit/internal/KitConfig.h"

using namespace dicomkit;

namespace {

struct Directory {
    ObjectEntry* entry = nullptr;
    DirIndex* index = nullptr;
};

MC_STATUS open(int dirId, Directory& dir)
{
    if (!KitConfig::instance().isInitialized())
        return MC_LIBRARY_NOT_INITIALIZED;
    MC_STATUS status = Registry::instance().lookupFile(dirId, dir.entry);
    if (status != MC_NORMAL_COMPLETION)
        return status;
    return directoryOf(*dir.entry, dir.index);
}

// The record behind an item id, which must belong to the directory.
MC_STATUS recordOf(const Directory& dir, int itemId, DcmItem*& record)
{
    ObjectEntry* item = nullptr;
    const MC_STATUS status = Registry::instance().lookupItem(itemId, item);
    if (status != MC_NORMAL_COMPLETION)
        return status;
    if (!dir.index->contains(item->data))
        return MC_INVALID_ITEM_ID;
    record = item->data;
    return MC_NORMAL_COMPLETION;
}

// The directory and one of its records, as most record operations start.
MC_STATUS openRecord(int dirId, int itemId, Directory& dir, DcmItem*& record)
{
    const MC_STATUS status = open(dirId, dir);
    return status == MC_NORMAL_COMPLETION ? recordOf(dir, itemId, record) : status;
}

MC_STATUS answer(Directory& dir, DcmItem* record, bool last, int* itemId, char** recordType, int* isLast)
{
    *itemId = Registry::instance().itemIdFor(record);
    if (recordType != nullptr)
        *recordType = const_cast<char*>(dir.index->typeOf(record));
    if (isLast != nullptr)
        *isLast = last ? 1 : 0;
    return MC_NORMAL_COMPLETION;
}

MC_STATUS fetch(int dirId, int entityId, bool first, int* itemId, char** recordType, int* isLast)
{
    if (itemId == nullptr)
        return MC_NULL_POINTER_PARM;
    auto lock = Registry::lock();
    Directory dir;
    MC_STATUS status = open(dirId, dir);
    if (status != MC_NORMAL_COMPLETION)
        return status;
    DcmItem* record = nullptr;
    bool last = true;
    status = first ? dir.index->first(entityId, record, last) : dir.index->next(entityId, record, last);
    if (status != MC_NORMAL_COMPLETION)
        return status;
    return answer(dir, record, last, itemId, recordType, isLast);
}

void forgetRecord(DcmItem* record)
{
    Registry::instance().forget(record);
}

} // namespace

MC_STATUS MC_Dir_Root_Entity(int dirId, int* entityId, int* itemId, char** recordType, int* isLast)
{
    return guarded([&]() -> MC_STATUS {
        if (entityId == nullptr)
            return MC_NULL_POINTER_PARM;
        const MC_STATUS status = fetch(dirId, DirIndex::kRootEntity, true, itemId, recordType, isLast);
        if (status == MC_NORMAL_COMPLETION)
            *entityId = DirIndex::kRootEntity;
        return status;
    });
}

MC_STATUS MC_Dir_First_Record(int dirId, int entityId, int* itemId, char** recordType, int* isLast)
{
    return guarded([&]() -> MC_STATUS {
        return fetch(dirId, entityId, true, itemId, recordType, isLast);
    });
}

MC_STATUS MC_Dir_Next_Record(int dirId, int entityId, int* itemId, char** recordType, int* isLast)
{
    return guarded([&]() -> MC_STATUS {
        return fetch(dirId, entityId, false, itemId, recordType, isLast);
    });
}

MC_STATUS MC_Dir_Next_Entity(int dirId, int itemId, int* entityId, int* lowerItemId, char** recordType, int* isLast)
{
    return guarded([&]() -> MC_STATUS {
        if (entityId == nullptr || lowerItemId == nullptr)
            return MC_NULL_POINTER_PARM;
        auto lock = Registry::lock();
        Directory dir;
        DcmItem* record = nullptr;
        MC_STATUS status = openRecord(dirId, itemId, dir, record);
        if (status != MC_NORMAL_COMPLETION)
            return status;
        const int lower = dir.index->lowerOf(record);
        if (lower == 0)
            return MC_NO_MORE_RECORDS;
        DcmItem* child = nullptr;
        bool last = true;
        if ((status = dir.index->first(lower, child, last)) != MC_NORMAL_COMPLETION)
            return status;
        *entityId = lower;
        return answer(dir, child, last, lowerItemId, recordType, isLast);
    });
}

MC_STATUS MC_Dir_Root_Count(int dirId, int* count)
{
    return guarded([&]() -> MC_STATUS {
        return MC_Dir_Entity_Count(dirId, DirIndex::kRootEntity, count);
    });
}

MC_STATUS MC_Dir_Entity_Count(int dirId, int entityId, int* count)
{
    return guarded([&]() -> MC_STATUS {
        if (count == nullptr)
            return MC_NULL_POINTER_PARM;
        auto lock = Registry::lock();
        Directory dir;
        const MC_STATUS status = open(dirId, dir);
        if (status != MC_NORMAL_COMPLETION)
            return status;
        if (!dir.index->hasEntity(entityId))
            return MC_INVALID_PARAMETER;
        *count = static_cast<int>(dir.index->count(entityId));
        return MC_NORMAL_COMPLETION;
    });
}

MC_STATUS MC_Dir_Item_Count(int dirId, int itemId, int* count)
{
    return guarded([&]() -> MC_STATUS {
        if (count == nullptr)
            return MC_NULL_POINTER_PARM;
        auto lock = Registry::lock();
        Directory dir;
        DcmItem* record = nullptr;
        MC_STATUS status = openRecord(dirId, itemId, dir, record);
        if (status != MC_NORMAL_COMPLETION)
            return status;
        *count = static_cast<int>(dir.index->count(dir.index->lowerOf(record)));
        return MC_NORMAL_COMPLETION;
    });
}

MC_STATUS MC_Dir_Add_Record(int dirId, int entityId, const char* recordType, int* itemId)
{
    return guarded([&]() -> MC_STATUS {
        if (recordType == nullptr || itemId == nullptr)
            return MC_NULL_POINTER_PARM;
        auto lock = Registry::lock();
        Directory dir;
        const MC_STATUS status = open(dirId, dir);
        if (status != MC_NORMAL_COMPLETION)
            return status;
        DcmItem* record = dir.index->addRecord(entityId, recordType);
        if (record == nullptr)
            return MC_INVALID_PARAMETER;
        *itemId = Registry::instance().itemIdFor(record);
        return MC_NORMAL_COMPLETION;
    });
}

MC_STATUS MC_Dir_Add_Entity(int dirId, int itemId, const char* recordType, int* entityId, int* newItemId)
{
    return guarded([&]() -> MC_STATUS {
        if (recordType == nullptr || entityId == nullptr || newItemId == nullptr)
            return MC_NULL_POINTER_PARM;
        auto lock = Registry::lock();
        Directory dir;
        MC_STATUS status = open(dirId, dir);
        DcmItem* parent = nullptr;
        if (status == MC_NORMAL_COMPLETION)
            status = recordOf(dir, itemId, parent);
        if (status != MC_NORMAL_COMPLETION)
            return status;
        int entity = 0;
        DcmItem* record = dir.index->addLowerEntity(parent, recordType, entity);
        if (record == nullptr)
            return MC_INVALID_PARAMETER;
        *entityId = entity;
        *newItemId = Registry::instance().itemIdFor(record);
        return MC_NORMAL_COMPLETION;
    });
}

MC_STATUS MC_Dir_Delete_Record(int dirId, int itemId)
{
    return guarded([&]() -> MC_STATUS {
        auto lock = Registry::lock();
        Directory dir;
        DcmItem* record = nullptr;
        MC_STATUS status = openRecord(dirId, itemId, dir, record);
        if (status != MC_NORMAL_COMPLETION)
            return status;
        return dir.index->deleteRecord(record, forgetRecord);
    });
}

MC_STATUS MC_Dir_Delete_Referenced_Entity(int dirId, int itemId)
{
    return guarded([&]() -> MC_STATUS {
        auto lock = Registry::lock();
        Directory dir;
        DcmItem* record = nullptr;
        MC_STATUS status = openRecord(dirId, itemId, dir, record);
        if (status != MC_NORMAL_COMPLETION)
            return status;
        return dir.index->deleteLowerEntity(record, forgetRecord);
    });
}

MC_STATUS MC_Dir_Open_MRDR(int dirId, int itemId, const char* fileId, int* mrdrItemId)
{
    return guarded([&]() -> MC_STATUS {
        if (mrdrItemId == nullptr)
            return MC_NULL_POINTER_PARM;
        auto lock = Registry::lock();
        Directory dir;
        DcmItem* record = nullptr;
        MC_STATUS status = openRecord(dirId, itemId, dir, record);
        if (status != MC_NORMAL_COMPLETION)
            return status;
        DcmItem* mrdr = dir.index->openMrdr(fileId);
        if (mrdr == nullptr)
            return MC_INVALID_PARAMETER;
        if ((status = dir.index->referenceMrdr(record, mrdr)) != MC_NORMAL_COMPLETION)
            return status;
        *mrdrItemId = Registry::instance().itemIdFor(mrdr);
        return MC_NORMAL_COMPLETION;
    });
}

MC_STATUS MC_Dir_Reference_MRDR(int dirId, int itemId, int mrdrItemId)
{
    return guarded([&]() -> MC_STATUS {
        auto lock = Registry::lock();
        Directory dir;
        MC_STATUS status = open(dirId, dir);
        DcmItem* record = nullptr;
        DcmItem* mrdr = nullptr;
        if (status == MC_NORMAL_COMPLETION)
            status = recordOf(dir, itemId, record);
        if (status == MC_NORMAL_COMPLETION)
            status = recordOf(dir, mrdrItemId, mrdr);
        if (status != MC_NORMAL_COMPLETION)
            return status;
        return dir.index->referenceMrdr(record, mrdr);
    });
}

MC_STATUS MC_Dir_Remove_Ref_MRDR(int dirId, int itemId)
{
    return guarded([&]() -> MC_STATUS {
        auto lock = Registry::lock();
        Directory dir;
        DcmItem* record = nullptr;
        MC_STATUS status = openRecord(dirId, itemId, dir, record);
        if (status != MC_NORMAL_COMPLETION)
            return status;
        return dir.index->removeMrdrReference(record);
    });
}
