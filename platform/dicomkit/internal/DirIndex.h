// The entity tree of a DICOMDIR: the records of the Directory Record Sequence linked
// by their offsets into levels (entities), each record possibly referring to one
// lower-level entity. Built from the offsets on first use and written back into them
// before the DICOMDIR is written. Callers hold the registry lock.
#pragma once

#include "dicomkit/McTypes.h"

#include <dcmtk/config/osconfig.h>
#include <dcmtk/dcmdata/dcfilefo.h>
#include <dcmtk/dcmdata/dcsequen.h>

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace dicomkit {

class DirIndex {
public:
    static constexpr int kRootEntity = 1;

    // MC_INVALID_DIRECTORY when an offset leads to no record, MC_DIRECTORY_CYCLE when records
    // lead back to one already reached.
    static MC_STATUS build(DcmDataset& data, std::unique_ptr<DirIndex>& index);

    bool hasEntity(int entity) const { return entity >= 1 && static_cast<size_t>(entity) <= m_entities.size(); }
    size_t count(int entity) const { return hasEntity(entity) ? m_entities[entity - 1].records.size() : 0; }
    // The first or next record of an entity (the entity keeps its position).
    MC_STATUS first(int entity, DcmItem*& record, bool& last);
    MC_STATUS next(int entity, DcmItem*& record, bool& last);
    // The entity a record belongs to and the lower-level entity it refers to (0 when none).
    int entityOf(const DcmItem* record) const;
    int lowerOf(const DcmItem* record) const;
    bool contains(const DcmItem* record) const { return entityOf(record) != 0; }
    // The record type text, valid while the record lives.
    const char* typeOf(const DcmItem* record);

    DcmItem* addRecord(int entity, const char* type);
    DcmItem* addLowerEntity(DcmItem* parent, const char* type, int& entity);
    // Removes a record with everything below it; the removed items are handed to
    // `removed` before they are deleted.
    MC_STATUS deleteRecord(DcmItem* record, const std::function<void(DcmItem*)>& removed);
    MC_STATUS deleteLowerEntity(DcmItem* record, const std::function<void(DcmItem*)>& removed);

    DcmItem* openMrdr(const char* fileId);
    MC_STATUS referenceMrdr(DcmItem* record, DcmItem* mrdr);
    MC_STATUS removeMrdrReference(DcmItem* record);

    // Puts the records in tree order into the sequence and writes every offset for a
    // file encoded in `xfer`.
    MC_STATUS writeOffsets(DcmFileFormat& file, E_TransferSyntax xfer, E_EncodingType encoding);

private:
    struct Entity {
        std::vector<DcmItem*> records;
        size_t position = 0;
        DcmItem* parent = nullptr;
    };

    explicit DirIndex(DcmSequenceOfItems* sequence) : m_sequence(sequence) {}
    int newEntity(DcmItem* parent);
    DcmItem* newRecord(const char* type);
    void collect(int entity, std::vector<DcmItem*>& order) const;
    void removeSubtree(DcmItem* record, const std::function<void(DcmItem*)>& removed);

    DcmSequenceOfItems* m_sequence;
    std::vector<Entity> m_entities; // entity id = index + 1
    std::unordered_map<const DcmItem*, int> m_entityOf;
    std::unordered_map<const DcmItem*, int> m_lowerOf;
    std::unordered_map<const DcmItem*, DcmItem*> m_mrdrOf;
    std::unordered_map<const DcmItem*, std::string> m_types;
    std::vector<DcmItem*> m_mrdrs;
};

} // namespace dicomkit
