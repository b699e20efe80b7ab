// A message or file held at rest as its encoded bytes, its DCMTK objects freed: what a
// header kept for each image of a large series costs is then little more than its size
// on disc. Internal to the layer; callers hold the registry lock.
#pragma once

#include "dicomkit/internal/BytePacker.h"
#include "dicomkit/internal/DatasetIO.h"

#include <dcmtk/config/osconfig.h>
#include <dcmtk/dcmdata/dcitem.h>
#include <dcmtk/dcmdata/dcmetinf.h>
#include <dcmtk/dcmdata/dcxfer.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace dicomkit {

// Where an object sits in a tree: 0 for the data set or 1 for the meta header, then per
// level a sequence tag and an item index; an element's path ends with its tag.
using TreePath = std::vector<uint32_t>;

// Something of the registry that points into the tree: an item id, or a no-value mark (id 0).
struct TreeRef {
    int id = 0;
    TreePath path;
};

class EncodedObject {
public:
    // Null when DCMTK cannot encode a value: the object then stays parsed. The bytes are packed
    // against like objects' by the packer.
    static std::unique_ptr<EncodedObject> encode(DcmItem& data, DcmMetaInfo* meta, BytePacker& packer);

    // A file's bytes as they were read, up to where the reading stopped: parsed again as they
    // were read, by the same reader with the same options. Kept as they are until packed.
    static std::unique_ptr<EncodedObject> fromFileBytes(Bytes bytes, const FileReadOptions& options);
    // A copy made on the calling thread with bytes kept as they are packed against like
    // objects': what a reading thread made of a file stays in its heap otherwise, a few live
    // blocks among the freed ones of the trees it parsed, which keeps their pages resident.
    std::unique_ptr<EncodedObject> packed(BytePacker& packer) const;
    // Whether it holds bytes not packed yet.
    bool loose() const { return !m_loose.empty(); }

    // The tree again: a DcmFileFormat for a file, a DcmDataset for a message. False (and
    // nothing changed) when the bytes do not parse.
    bool decode(std::unique_ptr<DcmObject>& owner, DcmItem*& data, DcmMetaInfo*& meta) const;

    // Every item and element of the tree with its path, parents before children.
    static void visit(DcmItem& data, DcmMetaInfo* meta, const std::function<void(DcmObject&, const TreePath&)>& each);
    // The object at a path, or null.
    static DcmObject* at(DcmItem* data, DcmMetaInfo* meta, const TreePath& path);

    std::vector<TreeRef> items; // item ids inside the tree
    std::vector<TreeRef> marks; // elements without a value

    // What the object holds in memory beyond a reference it shares (for the layer's tests).
    size_t heldBytes() const { return m_packed.heldBytes() + m_loose.size(); }

private:
    // The tree of a file's bytes as read.
    bool decodeRead(const Bytes& bytes, std::unique_ptr<DcmObject>& owner, DcmItem*& data, DcmMetaInfo*& meta) const;

    PackedBytes m_packed; // the meta header's elements, then the data set's
    size_t m_metaLength = 0;
    E_TransferSyntax m_xfer = EXS_LittleEndianExplicit; // the bytes' syntax
    E_TransferSyntax m_original = EXS_Unknown;          // the one the data set was read in
    bool m_file = false;
    // Bytes of a file as read (fromFileBytes): not yet packed, and the options they are read with.
    bool m_read = false;
    Bytes m_loose;
    FileReadOptions m_options;
};

} // namespace dicomkit
