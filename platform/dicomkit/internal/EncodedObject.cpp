/*
 * Turns a parsed DCMTK tree into one run of bytes and back. encode writes the meta header's
 * elements and then the data set's, packs them, and parses the result again to compare its shape
 * with the source before handing it out. decode takes the loose or the packed bytes and rebuilds a
 * data set or a whole file; bytes that came from a file go through decodeRead and its own reader.
 * visit and at share one form of tree path, so that a path taken from one tree finds its
 * counterpart in a decoded one.
 */
#include "dicomkit/internal/EncodedObject.h"

#include "dicomkit/internal/ChunkOutputStream.h"
#include "dicomkit/internal/DatasetIO.h"

#include <dcmtk/dcmdata/dcdatset.h>
#include <dcmtk/dcmdata/dcfilefo.h>
#include <dcmtk/dcmdata/dcsequen.h>

#include <utility>

namespace dicomkit {

namespace {

E_TransferSyntax originalOf(const DcmItem& data)
{
    return data.ident() == EVR_dataset ? static_cast<const DcmDataset&>(data).getOriginalXfer() : EXS_Unknown;
}

// The syntax the data set was read in; a data set made in memory has none.
E_TransferSyntax encodingOf(E_TransferSyntax original)
{
    // The standard has no implicit big endian syntax to write in, so such a tree is stored as
    // explicit little endian, as is one of unknown origin.
    if (original == EXS_Unknown || original == EXS_BigEndianImplicit)
        return EXS_LittleEndianExplicit;
    return original;
}

// Appends to bytes rather than replacing them, which lets encode put the data set straight behind
// the meta header. On failure a part may already have been appended.
bool writeElements(DcmItem& container, E_TransferSyntax xfer, std::vector<unsigned char>& bytes)
{
    PieceSink sink = [&bytes](const unsigned char* data, unsigned long length, bool, bool) {
        bytes.insert(bytes.end(), data, data + length);
        return true;
    };
    ChunkOutputStream out(sink);
    const E_StreamCompression compression = DcmXfer(xfer).getStreamCompression();
    if (compression != ESC_none && out.installCompressionFilter(compression).bad())
        return false;
    OFCondition cond = EC_Normal;
    // In order by the list's own cursor: getElement(i) seeks from the start every time.
    for (DcmObject* object = container.nextInContainer(nullptr); object != nullptr && cond.good();
         object = container.nextInContainer(object)) {
        auto* element = static_cast<DcmElement*>(object);
        // DCMTK keeps the progress of a write in the element itself, so it has to be reset before
        // the write and closed after it.
        element->transferInit();
        cond = element->write(out, xfer, EET_ExplicitLength, nullptr);
        element->transferEnd();
    }
    return cond.good() && out.finish();
}

// An empty run stands for an empty data set and does not reach the reader. Otherwise the reader
// has to arrive at the end: bytes left over count as a failure.
bool readElements(const unsigned char* bytes, size_t length, E_TransferSyntax xfer, DcmDataset& into)
{
    if (length == 0)
        return true;
    const ReadResult result = readBuffer(bytes, length, xfer, into);
    return result.status == MC_NORMAL_COMPLETION && result.atEnd;
}

// Parses into a data set of its own and moves the elements over: the meta header, and a data
// set that was made in memory, whose syntax of origin stays unknown.
bool readElementsInto(const unsigned char* bytes, size_t length, E_TransferSyntax xfer, DcmItem& into)
{
    DcmDataset parsed;
    if (!readElements(bytes, length, xfer, parsed))
        return false;
    while (parsed.card() > 0) {
        // Removing index 0 each time keeps the order. From here until insert succeeds no list owns
        // the element, which is why a failed insert deletes it.
        DcmElement* element = parsed.remove(static_cast<unsigned long>(0));
        if (into.insert(element, OFTrue).bad()) {
            delete element;
            return false;
        }
    }
    return true;
}

bool readData(const unsigned char* bytes, size_t length, E_TransferSyntax xfer, E_TransferSyntax original,
              DcmDataset& into)
{
    return original == EXS_Unknown ? readElementsInto(bytes, length, xfer, into)
                                   : readElements(bytes, length, xfer, into);
}

// Values that a bypassing read left in the file would be read from it to be encoded.
bool allValuesLoaded(DcmItem& data, DcmMetaInfo* meta)
{
    bool loaded = true;
    EncodedObject::visit(data, meta, [&loaded](DcmObject& object, const TreePath&) {
        if (object.isLeaf() && !static_cast<DcmElement&>(object).valueLoaded())
            loaded = false;
    });
    return loaded;
}

// Every item and element in order with its depth, tag, representation and (for a value) length.
std::vector<uint64_t> shapeOf(DcmItem& data, DcmMetaInfo* meta)
{
    std::vector<uint64_t> shape;
    EncodedObject::visit(data, meta, [&shape](DcmObject& object, const TreePath& path) {
        const DcmTagKey& key = object.getTag();
        // Depth, representation and tag share one number: a PN element (0010,0010) at the first
        // level has a path of two steps, so it gives 2 << 40, EVR_PN << 32 and 0x00100010.
        shape.push_back((static_cast<uint64_t>(path.size()) << 40) | (static_cast<uint64_t>(object.ident()) << 32) |
                        (static_cast<uint32_t>(key.getGroup()) << 16) | key.getElement());
        // Sequences and items count as 0, because writing with explicit lengths may change their
        // length without changing the content.
        shape.push_back(object.isLeaf() ? object.getLengthField() : 0);
    });
    return shape;
}

// Calls each for the item and then for what lies in it, with one path that grows and shrinks on
// the way; whoever wants to keep a path must copy it. The second item of (0008,1140) is seen as
// {0, 0x00081140, 1}.
void visitItem(DcmItem& item, TreePath& path, const std::function<void(DcmObject&, const TreePath&)>& each)
{
    each(item, path);
    for (DcmObject* child = item.nextInContainer(nullptr); child; child = item.nextInContainer(child)) {
        const DcmTagKey& key = child->getTag();
        path.push_back((static_cast<uint32_t>(key.getGroup()) << 16) | key.getElement());
        each(*child, path);
        if (child->ident() == EVR_SQ) {
            auto* sequence = static_cast<DcmSequenceOfItems*>(child);
            uint32_t index = 0;
            for (DcmObject* sub = sequence->nextInContainer(nullptr); sub; sub = sequence->nextInContainer(sub)) {
                path.push_back(index++);
                visitItem(*static_cast<DcmItem*>(sub), path, each);
                path.pop_back();
            }
        }
        path.pop_back();
    }
}

} // namespace

std::unique_ptr<EncodedObject> EncodedObject::encode(DcmItem& data, DcmMetaInfo* meta, BytePacker& packer)
{
    auto encoded = std::make_unique<EncodedObject>();
    encoded->m_file = meta != nullptr;
    encoded->m_original = originalOf(data);
    encoded->m_xfer = encodingOf(encoded->m_original);
    if (!allValuesLoaded(data, meta))
        return nullptr;
    Bytes bytes;
    if (meta && !writeElements(*meta, EXS_LittleEndianExplicit, bytes))
        return nullptr;
    // Taken between the two writes, this is the offset where the data set starts: 0 for a message,
    // 180 when the meta header took 180 bytes.
    encoded->m_metaLength = bytes.size();
    if (!writeElements(data, encoded->m_xfer, bytes))
        return nullptr;
    encoded->m_packed = packer.pack(std::move(bytes));
    // The bytes must parse back into the tree they came from. DCMTK writes some values in
    // another form: a text too long for a 16-bit length as UN, an odd length padded, and an
    // implicit syntax keeps no representation other than the dictionary's. This also proves
    // the packed bytes.
    std::unique_ptr<DcmObject> parsed;
    DcmItem* parsedData = nullptr;
    DcmMetaInfo* parsedMeta = nullptr;
    if (!encoded->decode(parsed, parsedData, parsedMeta) || shapeOf(data, meta) != shapeOf(*parsedData, parsedMeta))
        return nullptr;
    return encoded;
}

std::unique_ptr<EncodedObject> EncodedObject::fromFileBytes(Bytes bytes, const FileReadOptions& options)
{
    auto encoded = std::make_unique<EncodedObject>();
    encoded->m_file = true;
    encoded->m_read = true;
    encoded->m_loose = std::move(bytes);
    encoded->m_options = options;
    // The bytes are all there is: no size of a file behind them bounds their values.
    encoded->m_options.knownSize = 0;
    return encoded;
}

// The copy takes the item ids and marks along and keeps m_read, so decode still sends its unpacked
// bytes to decodeRead. Without loose bytes it is a plain copy.
std::unique_ptr<EncodedObject> EncodedObject::packed(BytePacker& packer) const
{
    auto copy = std::make_unique<EncodedObject>(*this);
    if (!m_loose.empty()) {
        copy->m_packed = packer.pack(Bytes(m_loose));
        copy->m_loose = Bytes();
    }
    return copy;
}

bool EncodedObject::decode(std::unique_ptr<DcmObject>& owner, DcmItem*& data, DcmMetaInfo*& meta) const
{
    Bytes unpacked;
    // Loose bytes are used in place, and so are packed ones that whole() can point to; otherwise
    // they are unpacked into the local buffer, which must outlive the parsing below.
    const Bytes* bytes = m_read && !m_loose.empty() ? &m_loose : m_packed.whole();
    if (bytes == nullptr) {
        // With fewer bytes than the meta header took, dataLength below would wrap around.
        if (!m_packed.unpack(unpacked) || unpacked.size() < m_metaLength)
            return false;
        bytes = &unpacked;
    }
    if (m_read)
        return decodeRead(*bytes, owner, data, meta);
    const unsigned char* metaBytes = bytes->data();
    const unsigned char* dataBytes = bytes->data() + m_metaLength;
    const size_t dataLength = bytes->size() - m_metaLength;
    if (!m_file) {
        auto dataset = std::make_unique<DcmDataset>();
        if (!readData(dataBytes, dataLength, m_xfer, m_original, *dataset))
            return false;
        data = dataset.get();
        meta = nullptr;
        owner = std::move(dataset);
        return true;
    }
    auto file = std::make_unique<DcmFileFormat>();
    if (!readElementsInto(metaBytes, m_metaLength, EXS_LittleEndianExplicit, *file->getMetaInfo()) ||
        !readData(dataBytes, dataLength, m_xfer, m_original, *file->getDataset()))
        return false;
    // The outputs are set only once both parts have parsed. data and meta point into the file
    // object, which stays where it is when its ownership moves to owner.
    data = file->getDataset();
    meta = file->getMetaInfo();
    owner = std::move(file);
    return true;
}

bool EncodedObject::decodeRead(const Bytes& bytes, std::unique_ptr<DcmObject>& owner, DcmItem*& data,
                               DcmMetaInfo*& meta) const
{
    // Hands the reader all bytes in the first call and a length of 0 in later ones; the flag that
    // tells them apart lives in the lambda, hence mutable.
    PieceSource source = [&bytes, given = false](const unsigned char*& piece, unsigned long& length,
                                                 bool& last) mutable {
        piece = bytes.data();
        length = given ? 0 : static_cast<unsigned long>(bytes.size());
        last = true;
        given = true;
        return true;
    };
    auto file = std::make_unique<DcmFileFormat>();
    if (readPart10(source, m_options, *file).status != MC_NORMAL_COMPLETION)
        return false;
    data = file->getDataset();
    meta = file->getMetaInfo();
    owner = std::move(file);
    return true;
}

void EncodedObject::visit(DcmItem& data, DcmMetaInfo* meta,
                          const std::function<void(DcmObject&, const TreePath&)>& each)
{
    TreePath path{0};
    visitItem(data, path, each);
    if (meta) {
        path = {1};
        visitItem(*meta, path, each);
    }
}

// Follows a path as visit builds it. In {0, 0x00081140, 2, 0x00081150} step 1 finds the sequence,
// step 2 its item with index 2 and step 3 the element in that item. A step that does not fit the
// kind of object reached gives null.
DcmObject* EncodedObject::at(DcmItem* data, DcmMetaInfo* meta, const TreePath& path)
{
    if (path.empty())
        return nullptr;
    DcmObject* object = path[0] == 0 ? static_cast<DcmObject*>(data) : static_cast<DcmObject*>(meta);
    for (size_t i = 1; i < path.size() && object; ++i) {
        const bool inItem = i % 2 == 1; // odd steps are tags in an item, even ones item indexes
        if (inItem) {
            if (object->isLeaf() || object->ident() == EVR_SQ)
                return nullptr;
            DcmElement* element = nullptr;
            const DcmTagKey key(static_cast<Uint16>(path[i] >> 16), static_cast<Uint16>(path[i] & 0xFFFF));
            object = static_cast<DcmItem*>(object)->findAndGetElement(key, element, OFFalse).good() ? element : nullptr;
        } else {
            if (object->ident() != EVR_SQ)
                return nullptr;
            object = static_cast<DcmSequenceOfItems*>(object)->getItem(path[i]);
        }
    }
    return object;
}

} // namespace dicomkit
