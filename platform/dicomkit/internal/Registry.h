// The object registry: every message, file and item of the toolkit layer is known to
// callers only by an integer id. Ids are never reused, so an id of a freed object is
// recognised and refused with a status instead of touching freed memory.
//
// Every MC_ call holds the registry lock (Registry::lock()) for its whole duration;
// calls that read or write outside data in pieces must not hold it while they wait on
// a caller's function.
//
// A message or file marked to be compacted when idle is held as its encoded bytes once it
// is no longer among the few marked objects used last; any lookup parses it back, with the
// ids of its items and the no-value marks of its elements found again by their paths.
#pragma once

#include "dicomkit/DicomkitExport.h"
#include "dicomkit/McTypes.h"
#include "dicomkit/internal/BytePacker.h"
#include "dicomkit/internal/RegistryLock.h"
#include "dicomkit/internal/ValueCursors.h"

#include <dcmtk/config/osconfig.h>
#include <dcmtk/dcmdata/dcdatset.h>
#include <dcmtk/dcmdata/dcfilefo.h>
#include <dcmtk/dcmdata/dcitem.h>
#include <dcmtk/dcmdata/dcmetinf.h>

#include <cstdint>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace dicomkit {

class EncodedObject;

enum class ObjectKind { Message, File, Item };

// One attribute callback an application registered and a message took over.
struct AttributeCallback {
    bool isPrivate = false;
    uint32_t tag = 0;    // standard form
    std::string creator; // private form
    uint16_t group = 0;
    uint8_t elementByte = 0;
    void* userInfo = nullptr;
    MC_ATTRIBUTE_CALLBACK function = nullptr;
    MC_PRIVATE_ATTRIBUTE_CALLBACK privateFunction = nullptr;
};

// A file read in part (MC_Open_File_Header): the attributes its reader asked for, parsed, while
// the whole file is held as the bytes read; and the tags of all the file's attributes of the
// first level, meta header and data set, ascending.
struct PartialRead {
    std::unique_ptr<DcmFileFormat> tree;
    std::vector<uint32_t> tags;
};

struct ObjectEntry {
    ObjectEntry();
    ~ObjectEntry();
    ObjectEntry& operator=(ObjectEntry&& other) noexcept;

    int id = 0;
    ObjectKind kind = ObjectKind::Message;
    // Holds the memory while the object stands alone; null for an item that belongs
    // to a sequence (the sequence owns it) and for views on another object's data set.
    std::unique_ptr<DcmObject> owner;
    DcmItem* data = nullptr;     // the data set of a message or file, or the item
    DcmMetaInfo* meta = nullptr; // group 0002 of a file

    std::string itemName;     // item type name of MC_Open_Item
    ValueCursors cursors;     // per tag: number of the value read last
    bool walkStarted = false; // attribute walk position
    bool walkInData = false;
    uint32_t walkTag = 0;
    unsigned long childCursor = 0; // structured-report child walk
    bool srRoot = false;           // MC_SR_Add_Root was called
    bool srOpen = false;           // MC_Message_To_SR was called

    // State of messages and files used by the file, stream and network calls.
    std::string fileName;
    std::string serviceName;
    unsigned short command = 0;
    int transferSyntax = 0;
    std::vector<AttributeCallback> callbacks;
    uint64_t nextReadSize = 0; // bytes the next read through a caller's function supplies

    // Compaction: the encoded form while the DCMTK objects are freed (owner, data and meta
    // are null meanwhile); for an item inside such an object, that object's id.
    bool compactWhenIdle = false;
    std::unique_ptr<EncodedObject> encoded;
    int encodedIn = 0;
    // Beside the encoded whole of a file read in part, until the whole is parsed.
    std::unique_ptr<PartialRead> light;
    bool inRecent = false;
    std::list<int>::iterator recent; // place among the marked objects used last

    // The container that holds a tag: group 0002 of a file lives in its meta header.
    DcmItem* containerFor(uint32_t tag) const { return (meta && (tag >> 16) == 0x0002) ? meta : data; }
};

// Exported for the layer's tests, which reach the objects behind the ids.
class PLATFORM_DICOMKIT_EXPORT Registry {
public:
    static Registry& instance();
    static RegistryLock lock() { return RegistryLock(instance()); }

    // Registers a new object and returns its id. The registry owns `owner`.
    int add(ObjectKind kind, std::unique_ptr<DcmObject> owner, DcmItem* data, DcmMetaInfo* meta = nullptr);
    // Convenience forms for new objects.
    int addMessage(std::unique_ptr<DcmDataset> dataset);
    int addFile(std::unique_ptr<DcmFileFormat> file);
    int addItem(std::unique_ptr<DcmItem> item, const std::string& itemName);

    // The entry of an id, or null; an object kept encoded is parsed back first (null when
    // that fails, which the lookups report as MC_SYSTEM_ERROR).
    ObjectEntry* find(int id);
    // The entry as it is, encoded or not, or null.
    ObjectEntry* peek(int id);
    // The entry of a message, file or item id for the value calls.
    MC_STATUS lookup(int id, ObjectEntry*& entry);
    MC_STATUS lookupItem(int id, ObjectEntry*& entry);
    MC_STATUS lookupMessage(int id, ObjectEntry*& entry); // message or file
    MC_STATUS lookupFile(int id, ObjectEntry*& entry);

    // For a value read of the tag of a file read in part: true when its part answers (it holds
    // the attribute, which `element` is then, or the file holds none, and `element` is null).
    bool answeredByPart(int id, uint32_t tag, DcmElement*& element);

    // The id of an item inside a data set: its existing id, or a new one that does not own it.
    int itemIdFor(DcmItem* item);
    // The id of an item, or 0 when it has none.
    int existingItemId(const DcmItem* item) const;

    // Frees an object. An item that belongs to a sequence keeps its data in the
    // sequence; only its id is released.
    MC_STATUS free(int id, ObjectKind kind);

    // Before a part of a data set is deleted or replaced: forgets the ids of every item
    // inside it and the no-value marks of its elements.
    void forget(DcmObject* subtree);

    // Attributes that have no value at all, as opposed to a zero-length value.
    void markNoValue(const DcmElement* element) { m_noValue.insert(element); }
    void unmarkNoValue(const DcmElement* element) { m_noValue.erase(element); }
    bool hasNoValueMark(const DcmElement* element) const { return m_noValue.count(element) != 0; }

    // Marks a message or file to be held encoded while it is not among the recent few.
    MC_STATUS compactWhenIdle(int id);
    // Makes the entries of messages and files, their extras and their buffers anew on the
    // calling thread's heap; ids that name none (or an item) are passed over. Objects read on a
    // short-lived thread otherwise leave these small blocks in that thread's heap among the
    // freed blocks of their trees, and keep its pages resident after the trees are gone. The old
    // blocks are freed only once all are made: freed one by one, each would be the next one's
    // new block. Nothing changes while a call that let the lock go uses an entry.
    void rehome(const int* ids, size_t count);
    // For the layer's tests: how many marked objects stay parsed, and how many DCMTK trees
    // of messages and files are alive.
    void setRecentLimit(size_t limit) { m_recentLimit = limit; }
    size_t parsedTrees() const;
    // For the layer's tests: the bytes the objects held encoded keep beyond shared references.
    size_t encodedHeldBytes() const;

    // Frees everything (library release).
    void clear();

private:
    friend class RegistryLock;
    Registry() = default;
    void forgetItem(const DcmItem* item);
    MC_STATUS reach(int id, ObjectEntry*& entry);
    bool restore(ObjectEntry& entry) noexcept;
    void touch(ObjectEntry& entry);
    void leaveRecent(ObjectEntry& entry);
    void settle() noexcept;
    void compact(ObjectEntry& entry);
    // What a file read in part no longer needs, made on a reading thread: freed a batch at a
    // time by a thread of its own. Freed one by one here, its blocks would be this thread's next
    // blocks of the same sizes (the allocator keeps a few freed blocks per thread), and the
    // objects kept for long would lie among the reading thread's freed blocks, whose pages they
    // keep resident.
    void retire(std::unique_ptr<PartialRead> part, std::unique_ptr<EncodedObject> bytes);

    std::mutex m_mutex;
    std::list<int> m_recent; // marked objects that are parsed, used last first
    size_t m_recentLimit = 48;
    int m_holding = 0; // calls that let the lock go and still use their trees
    int m_nextId = 1;
    std::unordered_map<int, std::unique_ptr<ObjectEntry>> m_entries;
    std::unordered_map<const DcmItem*, int> m_itemIds;
    std::unordered_set<const DcmElement*> m_noValue;
    BytePacker m_packer; // packs the encoded objects against like ones
    static constexpr size_t kRetireBatch = 32;
    std::vector<std::unique_ptr<PartialRead>> m_retiredParts;
    std::vector<std::unique_ptr<EncodedObject>> m_retiredBytes;
};

} // namespace dicomkit
