/*
 * Adds, deletes, retypes, measures, empties, walks and lists the attributes of DICOM objects that
 * the registry holds under an integer id. The public calls at the end run their work inside
 * guarded(), and the standard and private forms of a call share one helper, where a null
 * PrivateName means that the numeric tag counts. The helpers turn the id into an ObjectEntry under
 * the registry lock and work on its meta and data containers. The entry also keeps state between
 * calls: a value cursor for a tag and the position of the attribute walk.
 */
#include "dicomkit/McAttributes.h"
#include "dicomkit/internal/Guard.h"

#include "dicomkit/internal/ValueCalls.h"
#include "dicomkit/internal/ListWalk.h"

#include <dcmtk/dcmdata/dcbytstr.h>
#include <dcmtk/dcmdata/dcdict.h>
#include <dcmtk/dcmdata/dcdicent.h>
#include <dcmtk/dcmdata/dcvrsv.h>
#include <dcmtk/dcmdata/dcvruv.h>

#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>
#include <vector>

using namespace dicomkit;

namespace {

// Runs fn on the entry of an id while the registry lock is held, so the entry reference is meant
// for use inside fn only. An uninitialized library is answered before the lock is taken, and a
// failed look-up returns its status without running fn.
template <typename Fn>
MC_STATUS onEntry(int msgId, Fn&& fn)
{
    if (!KitConfig::instance().isInitialized())
        return MC_LIBRARY_NOT_INITIALIZED;
    auto lock = Registry::lock();
    ObjectEntry* entry = nullptr;
    const MC_STATUS status = Registry::instance().lookup(msgId, entry);
    return status == MC_NORMAL_COMPLETION ? fn(*entry) : status;
}

// An existing attribute by tag or private name; `readOnly` when fn changes nothing.
template <typename Fn>
MC_STATUS onElement(int msgId, unsigned long tag, const PrivateName* name, Fn&& fn, bool readOnly = false)
{
    // Only removes what it finds: an absent tag is answered as the look-up would.
    MC_STATUS absent = MC_TAG_NOT_FOUND;
    if (name == nullptr && ReadingScope::answersAbsent(msgId, tag, absent))
        return absent;
    // Declared before the lock, so it is destroyed after the lock has been released.
    const ReadingScope::ValueRead reading;
    auto lock = Registry::lock();
    ObjectEntry* entry = nullptr;
    uint32_t resolved = 0;
    DcmElement* element = nullptr;
    const MC_STATUS status = locate(msgId, tag, name, entry, resolved, element, readOnly);
    return status == MC_NORMAL_COMPLETION ? fn(*entry, resolved, element) : status;
}

// Packs group and element into one number, group in the high 16 bits: (0028,0010) becomes
// 0x00280010. Comparing two such numbers therefore compares the group first and then the element,
// which the range deletion and the resumed walk depend on.
uint32_t tagOf(DcmObject* object)
{
    const DcmTag& t = object->getTag();
    return static_cast<uint32_t>(t.getGroup()) << 16 | t.getElement();
}

// Creates an attribute that has no value yet. A negative vr means that the dictionary chooses the
// representation; a vr of zero or more must be a valid code. With a private name tagIn is ignored,
// and the private block is reserved if the object has none for that creator.
MC_STATUS addAttribute(int msgId, unsigned long tagIn, const PrivateName* name, int vr)
{
    if (vr >= 0 && !isValidVr(vr))
        return MC_INVALID_VR_CODE;
    return onEntry(msgId, [&](ObjectEntry& entry) {
        uint32_t tag = 0;
        bool reserved = false;
        MC_STATUS status = name ? resolvePrivate(entry, name->creator, name->group, name->elementByte, true, tag, &reserved)
                                : checkTag(tagIn, tag);
        if (status != MC_NORMAL_COMPLETION)
            return status;
        // An attribute that is already present counts as success and stays as it is, value and
        // representation included, even when vr asks for another one.
        if (findElement(entry, tag))
            return MC_NORMAL_COMPLETION;
        const DcmEVR evr = vr >= 0 ? toDcmEvr(static_cast<MC_VR>(vr)) : dictionaryVr(tag);
        DcmElement* element = nullptr;
        // A tag for which the dictionary gives no representation cannot be created without an
        // explicit one, so it ends as MC_INVALID_TAG.
        status = evr == EVR_UNKNOWN ? MC_INVALID_TAG
                                    : createElement(entry, tag, evr, name ? name->creator : nullptr, element);
        // The new element is marked as having no value, which tells it apart from one set to a
        // zero-length value. On failure a block is given back only if this very call reserved it;
        // a block that was there before may hold other attributes and stays.
        if (status == MC_NORMAL_COMPLETION)
            Registry::instance().markNoValue(element);
        else if (reserved)
            releasePrivateBlock(entry, name->creator, name->group);
        return status;
    });
}

// Removes one value from a multi-valued attribute.
MC_STATUS removeValue(ObjectEntry& entry, DcmElement* element, unsigned long index)
{
    const DcmEVR vr = elementVr(element);
    const unsigned long count = valueCount(element);
    if (vr == EVR_SQ) {
        DcmSequenceOfItems* sequence = static_cast<DcmSequenceOfItems*>(static_cast<DcmObject*>(element));
        // The registry has to forget the item while the pointer still refers to a live object;
        // after the delete it would keep an entry for freed memory. remove() only detaches the
        // item and passes ownership to the caller, hence the delete.
        Registry::instance().forget(itemAt(*sequence, index));
        delete sequence->remove(index);
        return MC_NORMAL_COMPLETION;
    }
    // Bulk and single-valued representations have no separate values to take out, and the last
    // value of a list leaves nothing behind, so these cases empty the attribute but keep it in the
    // object.
    if (count <= 1 || isBulkVr(vr) || isSingleValueVr(vr)) {
        clearValues(element);
        return MC_NORMAL_COMPLETION;
    }
    // Text is rebuilt from the values that stay, joined by backslashes: removing index 1 from
    // A\B\C writes A\C.
    if (isTextVr(vr)) {
        std::string joined;
        // A flag rather than a test for an empty string, because the first kept value may itself
        // be empty. With the values "", "B" and "C" and index 1 the result must be "\C"; testing
        // joined for emptiness would drop the separator and move C to the first position.
        bool firstKept = true;
        for (unsigned long i = 0; i < count; ++i) {
            if (i == index)
                continue;
            OFString value;
            element->getOFString(value, i, OFFalse);
            if (!firstKept)
                joined += '\\';
            joined += value.c_str();
            firstKept = false;
        }
        return static_cast<DcmByteString*>(element)->putString(joined.c_str()).good() ? MC_NORMAL_COMPLETION
                                                                                         : MC_INVALID_VALUE_FOR_VR;
    }
    // Numbers are all read before the element is cleared, so a value that cannot be read leaves
    // the attribute unchanged. They are then written back in their old order: 10, 20, 30 without
    // index 1 becomes 10, 30.
    std::vector<Number> kept;
    for (unsigned long i = 0; i < count; ++i) {
        if (i == index)
            continue;
        Number n;
        const MC_STATUS status = readNumber(element, i, n);
        if (status != MC_NORMAL_COMPLETION)
            return status;
        kept.push_back(n);
    }
    clearValues(element);
    for (const Number& n : kept) {
        const MC_STATUS status = writeNumber(entry, element, n, true);
        if (status != MC_NORMAL_COMPLETION)
            return status;
    }
    return MC_NORMAL_COMPLETION;
}

// The choices an open dictionary representation leaves.
bool representationAllowed(uint32_t tag, const char* creator, DcmEVR current, DcmEVR wanted)
{
    // A sequence is never a target, since value bytes cannot be turned into items. Any other
    // representation may replace UN, which says nothing about the type. Beyond that, only tags
    // whose dictionary entry leaves a choice can change, and only within that choice: an xs entry
    // may become US or SS but not UL.
    if (wanted == EVR_SQ)
        return false;
    if (current == EVR_UN)
        return true;
    if (!isAmbiguousDictionaryVr(tag, creator))
        return false;
    // The entry belongs to the dictionary, so its representation is copied out while the read lock
    // is held and the pointer is not used after the unlock.
    const DcmEVR open = [&] {
        const DcmTagKey key(static_cast<Uint16>(tag >> 16), static_cast<Uint16>(tag & 0xFFFF));
        const DcmDataDictionary& dict = dcmDataDict.rdlock();
        const DcmDictEntry* e = dict.findEntry(key, creator);
        const DcmEVR vr = e ? e->getEVR() : EVR_UNKNOWN;
        dcmDataDict.rdunlock();
        return vr;
    }();
    switch (open) {
    case EVR_xs: return wanted == EVR_US || wanted == EVR_SS;
    case EVR_lt: return wanted == EVR_US || wanted == EVR_SS || wanted == EVR_OW;
    case EVR_ox: return wanted == EVR_OB || wanted == EVR_OW;
    case EVR_px: return wanted == EVR_OB || wanted == EVR_OW;  // Pixel Data: OW for words
    case EVR_up: return wanted == EVR_UL;
    default: return false;
    }
}

// Builds each value from its bytes by shifting, lowest byte first, so 34 12 gives 0x1234. The bit
// pattern is then copied with memcpy, which lets the same code serve floating point types without
// converting the number. Bytes that do not fill a whole value at the end are dropped, so callers
// check the length first.
template <typename T>
std::vector<T> fromLittleEndian(const std::vector<Uint8>& bytes)
{
    std::vector<T> values(bytes.size() / sizeof(T));
    for (size_t i = 0; i < values.size(); ++i) {
        uint64_t v = 0;
        for (size_t b = 0; b < sizeof(T); ++b)
            v |= static_cast<uint64_t>(bytes[i * sizeof(T) + b]) << (8 * b);
        std::memcpy(&values[i], &v, sizeof(T));   // little-endian host: the low bytes
    }
    return values;
}

// Puts the little-endian value bytes into an element of another representation.
MC_STATUS putBytes(DcmElement* element, DcmEVR vr, const std::vector<Uint8>& bytes)
{
    // No bytes means nothing to put: the new element simply stays empty.
    if (bytes.empty())
        return MC_NORMAL_COMPLETION;
    OFCondition ok = EC_Normal;
    // The byte count must be a multiple of the unit of the new representation. Six bytes fit US as
    // three values, but for UL 6 % 4 leaves 2 and the answer is MC_INVALID_LENGTH.
    auto sized = [&](size_t unit) { return bytes.size() % unit == 0; };
    switch (vr) {
    case EVR_OB: case EVR_UN: ok = element->putUint8Array(bytes.data(), static_cast<unsigned long>(bytes.size())); break;
    case EVR_US: case EVR_OW: case EVR_SS:
        if (!sized(2)) return MC_INVALID_LENGTH;
        if (vr == EVR_SS) { auto v = fromLittleEndian<Sint16>(bytes); ok = element->putSint16Array(v.data(), v.size()); }
        else { auto v = fromLittleEndian<Uint16>(bytes); ok = element->putUint16Array(v.data(), v.size()); }
        break;
    case EVR_UL: case EVR_OL: case EVR_SL: case EVR_FL: case EVR_OF:
        if (!sized(4)) return MC_INVALID_LENGTH;
        if (vr == EVR_SL) { auto v = fromLittleEndian<Sint32>(bytes); ok = element->putSint32Array(v.data(), v.size()); }
        else if (vr == EVR_FL || vr == EVR_OF) { auto v = fromLittleEndian<Float32>(bytes); ok = element->putFloat32Array(v.data(), v.size()); }
        else { auto v = fromLittleEndian<Uint32>(bytes); ok = element->putUint32Array(v.data(), v.size()); }
        break;
    case EVR_FD: case EVR_OD:
        if (!sized(8)) return MC_INVALID_LENGTH;
        { auto v = fromLittleEndian<Float64>(bytes); ok = element->putFloat64Array(v.data(), v.size()); }
        break;
    case EVR_SV:
        if (!sized(8)) return MC_INVALID_LENGTH;
        { auto v = fromLittleEndian<Sint64>(bytes); ok = static_cast<DcmSigned64bitVeryLong*>(element)->putSint64Array(v.data(), v.size()); }
        break;
    case EVR_UV: case EVR_OV:
        if (!sized(8)) return MC_INVALID_LENGTH;
        { auto v = fromLittleEndian<Uint64>(bytes); ok = static_cast<DcmUnsigned64bitVeryLong*>(element)->putUint64Array(v.data(), v.size()); }
        break;
    case EVR_AT:
        if (!sized(4)) return MC_INVALID_LENGTH;
        {
            // A tag value is stored as two 16-bit halves, group first. Eight bytes give four
            // halves, which become the tags at positions 0 and 1; the loop stops at the first one
            // refused.
            auto v = fromLittleEndian<Uint16>(bytes);
            for (size_t i = 0; i + 1 < v.size() && ok.good(); i += 2)
                ok = element->putTagVal(DcmTagKey(v[i], v[i + 1]), i / 2);
        }
        break;
    default:
        if (!isTextVr(vr))
            return MC_INCOMPATIBLE_VR;
        // The length is passed along because the byte vector has no terminating zero.
        ok = static_cast<DcmByteString*>(element)->putString(reinterpret_cast<const char*>(bytes.data()),
                                                              static_cast<Uint32>(bytes.size()));
    }
    return ok.good() ? MC_NORMAL_COMPLETION : MC_INVALID_VALUE_FOR_VR;
}

// Gives an attribute another representation by reinterpreting its stored bytes, not by converting
// its numbers: a US value 65535 is the bytes FF FF and becomes -1 as SS. The change is limited to
// what representationAllowed() permits, and the old element is given up only once its replacement
// is filled.
MC_STATUS changeRepresentation(int msgId, unsigned long tagIn, const PrivateName* name, int vr)
{
    if (!isValidVr(vr))
        return MC_INVALID_VR_CODE;
    const DcmEVR wanted = toDcmEvr(static_cast<MC_VR>(vr));
    return onEntry(msgId, [&](ObjectEntry& entry) {
        uint32_t tag = 0;
        // The false argument keeps this call from reserving a private block. A missing block is
        // then reported as a missing tag, since without it the attribute cannot exist either.
        MC_STATUS status = name ? resolvePrivate(entry, name->creator, name->group, name->elementByte, false, tag)
                                : checkTag(tagIn, tag);
        if (status == MC_NO_PRIVATE_BLOCK)
            return MC_TAG_NOT_FOUND;
        if (status != MC_NORMAL_COMPLETION)
            return status;
        const char* creator = name ? name->creator : nullptr;
        DcmElement* element = findElement(entry, tag);
        if (!element) {
            // An open attribute may be given its representation before its value.
            if (!representationAllowed(tag, creator, EVR_UNKNOWN, wanted))
                return absentStatus(tag, name != nullptr);
            DcmElement* created = nullptr;
            status = createElement(entry, tag, wanted, creator, created);
            if (status == MC_NORMAL_COMPLETION)
                Registry::instance().markNoValue(created);
            return status;
        }
        const DcmEVR current = elementVr(element);
        if (current == wanted)
            return MC_NORMAL_COMPLETION;
        if (!representationAllowed(tag, creator, current, wanted))
            return MC_INVALID_VR_CODE;
        const Uint32 length = element->getLengthField();
        // An undefined length means the value is nested or encapsulated rather than one run of
        // bytes that could be copied.
        if (length == DCM_UndefinedLength)
            return MC_INCOMPATIBLE_VR;
        std::vector<Uint8> bytes(length);
        // The value is requested in little-endian order because putBytes() decodes exactly that
        // order.
        if (length && element->getPartialValue(bytes.data(), 0, length, nullptr, EBO_LittleEndian).bad())
            return MC_INCOMPATIBLE_VR;
        DcmTag newTag(DcmTagKey(static_cast<Uint16>(tag >> 16), static_cast<Uint16>(tag & 0xFFFF)), wanted);
        if (creator)
            newTag.setPrivateCreator(creator);
        DcmElement* replacement = nullptr;
        if (DcmItem::newDicomElementWithVR(replacement, newTag).bad() || !replacement)
            return MC_INVALID_VR_CODE;
        status = putBytes(replacement, wanted, bytes);
        // Until the insertion below the replacement belongs to this function, so it is deleted
        // here when the bytes do not fit; the existing attribute has not been touched at this
        // point.
        if (status != MC_NORMAL_COMPLETION) {
            delete replacement;
            return status;
        }
        // The mark has to be read before the old element is deleted, as it is looked up by that
        // element's pointer. It is carried over so that an attribute without a value does not turn
        // into one with a zero-length value.
        const bool noValue = Registry::instance().hasNoValueMark(element);
        deleteElement(entry, element);
        entry.containerFor(tag)->insert(replacement, OFTrue);
        if (noValue)
            Registry::instance().markNoValue(replacement);
        return MC_NORMAL_COMPLETION;
    });
}

// Both outputs are optional and a null one is skipped. The final true tells onElement() that
// nothing is changed. A sequence reports its number of items as the count.
MC_STATUS attributeInfo(int msgId, unsigned long tag, const PrivateName* name, MC_VR* vr, int* count)
{
    return onElement(
        msgId, tag, name,
        [&](ObjectEntry&, uint32_t, DcmElement* element) {
            if (vr)
                *vr = toMcVr(elementVr(element));
            if (count)
                *count = static_cast<int>(valueCount(element));
            return MC_NORMAL_COMPLETION;
        },
        true);
}

MC_STATUS valueLength(int msgId, unsigned long tag, const PrivateName* name, int number, unsigned long* length)
{
    if (!length)
        return MC_NULL_POINTER_PARM;
    return onElement(msgId, tag, name, [&](ObjectEntry&, uint32_t, DcmElement* element) {
        const unsigned long count = valueCount(element);
        // Emptiness is answered before the number is checked, so an attribute without values gives
        // its empty status whatever number was asked for. Otherwise number counts from 1 up to the
        // value count.
        if (count == 0)
            return emptyStatus(element);
        if (number < 1 || static_cast<unsigned long>(number) > count)
            return MC_NO_MORE_VALUES;
        const DcmEVR vr = elementVr(element);
        if (vr == EVR_SQ)
            return MC_INCOMPATIBLE_VR;
        // Bulk data is not divided into values here; the length is that of the whole value field
        // in bytes.
        if (isBulkVr(vr)) {
            *length = element->getLengthField();
            return MC_NORMAL_COMPLETION;
        }
        // Value numbers start at 1 and the toolkit's positions at 0: number 2 of AB\CDE reads
        // position 1 and gives 3. OFFalse turns off normalization, so padding spaces count towards
        // the length.
        if (isTextVr(vr)) {
            OFString value;
            if (element->getOFString(value, number - 1, OFFalse).bad())
                return MC_INVALID_VALUE_FOR_VR;
            *length = value.length();
            return MC_NORMAL_COMPLETION;
        }
        // Binary numbers have a fixed width for their representation whatever their value; the
        // 8-byte ones fall to the default.
        switch (vr) {
        case EVR_US: case EVR_SS: *length = 2; break;
        case EVR_UL: case EVR_SL: case EVR_FL: case EVR_AT: *length = 4; break;
        default: *length = 8; break;
        }
        return MC_NORMAL_COMPLETION;
    });
}

// Empties the value but leaves the attribute in the object. The two public forms differ only in
// the mark: set to NULL is a value of zero length, set to empty is no value at all.
MC_STATUS clearAttribute(int msgId, unsigned long tag, const PrivateName* name, bool noValue)
{
    return writeValue(msgId, tag, name, false, [&](ObjectEntry&, DcmElement* element) {
        clearValues(element);
        if (noValue)
            Registry::instance().markNoValue(element);
        return MC_NORMAL_COMPLETION;
    });
}

void reportAttribute(DcmObject* object, unsigned long* tag, MC_VR* vr, int* count)
{
    DcmElement* element = static_cast<DcmElement*>(object);
    if (tag)
        *tag = tagOf(object);
    if (vr)
        *vr = toMcVr(elementVr(element));
    if (count)
        *count = static_cast<int>(valueCount(element));
}

// Steps through the attributes, meta information before the data set, and keeps the position in
// the entry, so each object has one walk at a time. The position is stored as a tag instead of a
// pointer, which lets the caller delete the attribute just reported and still go on.
MC_STATUS walk(int msgId, bool first, unsigned long* tag, MC_VR* vr, int* count)
{
    return onEntry(msgId, [&](ObjectEntry& entry) {
        DcmItem* containers[2] = {entry.meta, entry.data};
        DcmObject* found = nullptr;
        bool inData = false;
        // A next call without an earlier successful step starts at the beginning, just like a
        // first call.
        if (first || !entry.walkStarted) {
            for (int c = 0; c < 2 && !found; ++c)
                if (containers[c] && (found = containers[c]->nextInContainer(nullptr)))
                    inData = c == 1;
        } else {
            int c = entry.walkInData ? 1 : 0;
            DcmItem* container = containers[c];
            if (container) {
                DcmObject* last = findElement(entry, entry.walkTag);
                // The parent check makes sure that the element found by tag lies in the container
                // being walked, since nextInContainer() has to start from one of its own elements.
                if (last && last->getParent() == container) {
                    found = container->nextInContainer(last);
                } else {
                    // The attribute read last was deleted: go on with the next tag above it.
                    for (DcmObject* o = container->nextInContainer(nullptr); o && !found; o = container->nextInContainer(o))
                        if (tagOf(o) > entry.walkTag)
                            found = o;
                }
            }
            inData = c == 1;
            // When the meta information is used up, or gone since the last step, the walk moves on
            // to the first attribute of the data set.
            if (!found && c == 0 && containers[1]) {
                found = containers[1]->nextInContainer(nullptr);
                inData = true;
            }
        }
        // The stored position is left alone at the end, so asking again gives the same answer, and
        // an attribute added later above the last tag is still reached.
        if (!found)
            return MC_NO_MORE_ATTRIBUTES;
        entry.walkStarted = true;
        entry.walkInData = inData;
        entry.walkTag = tagOf(found);
        reportAttribute(found, tag, vr, count);
        return MC_NORMAL_COMPLETION;
    });
}

// Copies the name and representation out of the dictionary while its read lock is held, and
// unlocks before any of the returns that depend on the result. A null creator looks for a standard
// entry.
MC_STATUS tagInfo(const DcmTagKey& key, const char* creator, char* name, int nameSize, MC_VR* vr)
{
    if (!KitConfig::instance().isInitialized())
        return MC_LIBRARY_NOT_INITIALIZED;
    if (!name)
        return MC_NULL_POINTER_PARM;
    const DcmDataDictionary& dict = dcmDataDict.rdlock();
    const DcmDictEntry* entry = dict.findEntry(key, creator);
    std::string text;
    DcmEVR evr = EVR_UNKNOWN;
    if (entry) {
        text = entry->getTagName() ? entry->getTagName() : "";
        evr = entry->getEVR();
    }
    dcmDataDict.rdunlock();
    if (!entry)
        return MC_INVALID_TAG;
    // The terminating zero needs room too: a name of 12 characters fits from a nameSize of 13. A
    // buffer that is too small receives an empty string rather than a cut name, and vr is then not
    // written.
    if (nameSize <= 0 || text.size() >= static_cast<size_t>(nameSize)) {
        if (nameSize > 0)
            name[0] = '\0';
        return MC_BUFFER_TOO_SMALL;
    }
    std::memcpy(name, text.c_str(), text.size() + 1);
    if (vr)
        *vr = toMcVr(evr);
    return MC_NORMAL_COMPLETION;
}

// The lines a listing holds at most: far more than a person reads, and a listing of a million
// elements in full took a program that shows it hundreds of megabytes. The lines past them are
// counted in a last line.
constexpr uint64_t kMostListedLines = 100000;

// Collects output in a fixed buffer and passes on whole lines until the limit is reached. The
// destructor writes nothing, so finish() must be called after the last output; otherwise the text
// still in the buffer is lost.
class ListingBuffer : public std::streambuf {
public:
    explicit ListingBuffer(std::ostream& out) : m_out(out), m_bytes(1 << 20)
    {
        setp(m_bytes.data(), m_bytes.data() + m_bytes.size());
    }
    void finish()
    {
        drain();
        if (m_dropped > 0)
            m_out << "(" << m_dropped << " more lines not listed)\n";
    }

protected:
    // Called when the buffer is full. Draining makes room first, so the character that did not fit
    // can then be stored by sputc() without coming back here.
    int_type overflow(int_type c) override
    {
        drain();
        if (!traits_type::eq_int_type(c, traits_type::eof()))
            sputc(traits_type::to_char_type(c));
        return traits_type::not_eof(c);
    }
    // A flush arrives here; reporting success without draining is what keeps the text in the
    // buffer.
    int sync() override { return 0; }

private:
    void drain()
    {
        const char* at = pbase();
        const char* const end = pptr();
        // Only a newline raises the line count, so a line split between two drains counts once.
        // The limit can therefore be reached only right after a newline, and the closing note
        // starts on a line of its own.
        while (at < end && m_lines < kMostListedLines) {
            const auto* newline = static_cast<const char*>(std::memchr(at, '\n', static_cast<size_t>(end - at)));
            const char* stop = newline != nullptr ? newline + 1 : end;
            m_out.write(at, stop - at);
            m_lines += newline != nullptr ? 1 : 0;
            at = stop;
        }
        // Past the limit the text is only scanned for newlines, which gives the number for the
        // closing note.
        for (; at < end; ++at)
            m_dropped += *at == '\n' ? 1 : 0;
        setp(m_bytes.data(), m_bytes.data() + m_bytes.size());
    }

    std::ostream& m_out;
    std::vector<char> m_bytes;
    uint64_t m_lines = 0;
    uint64_t m_dropped = 0;
};

// Prints an object to a file, or to standard output when fileName is null. The registry lock is
// held throughout, so the object cannot change halfway, but other calls that need the lock wait
// until the listing is done.
MC_STATUS list(int id, ObjectKind kind, const char* fileName)
{
    if (!KitConfig::instance().isInitialized())
        return MC_LIBRARY_NOT_INITIALIZED;
    auto lock = Registry::lock();
    ObjectEntry* entry = Registry::instance().find(id);
    // An id of another kind is treated like an unknown one, and the error names the kind that was
    // asked for.
    if (!entry || entry->kind != kind)
        return kind == ObjectKind::Item ? MC_INVALID_ITEM_ID
             : kind == ObjectKind::File ? MC_INVALID_FILE_ID : MC_INVALID_MESSAGE_ID;
    std::ofstream file;
    if (fileName) {
        file.open(fileName, std::ios::out | std::ios::trunc);
        if (!file)
            return MC_SYSTEM_ERROR;
    }
    std::ostream& out = fileName ? static_cast<std::ostream&>(file) : std::cout;
    // The toolkit's print ends every line with a flush: the listing goes out through a buffer
    // that ignores those and writes a megabyte at a time, so that neither a write per line nor
    // the whole listing of a million elements in memory is needed.
    ListingBuffer buffer(out);
    std::ostream text(&buffer);
    if (entry->meta)
        entry->meta->print(text);
    entry->data->print(text);
    // The order matters: finish() moves the remaining text into the stream, and flush() then
    // pushes it out, so that a failed write shows in the stream state tested below.
    buffer.finish();
    out.flush();
    return out ? MC_NORMAL_COMPLETION : MC_SYSTEM_ERROR;
}

} // namespace

// These two belong together: the first declares the parameters of a private attribute call, the
// second builds the local variable `name` from exactly those parameter names.
#define KIT_PRIVATE_ARGS const char *privateCreator, unsigned short group, unsigned char elementByte
#define KIT_PRIVATE_NAME PrivateName name{privateCreator, group, elementByte}

MC_STATUS MC_Add_Standard_Attribute(int msgId, unsigned long tag)
{
    return guarded([&]() -> MC_STATUS {
        return addAttribute(msgId, tag, nullptr, -1);
    });
}

MC_STATUS MC_Add_Nonstandard_Attribute(int msgId, unsigned long tag, MC_VR vr)
{
    return guarded([&]() -> MC_STATUS {
        // Checked here because addAttribute() takes a negative vr as a request to use the
        // dictionary; a bad code such as -1 would otherwise be accepted.
        if (!isValidVr(vr))
            return MC_INVALID_VR_CODE;
        return addAttribute(msgId, tag, nullptr, vr);
    });
}

MC_STATUS MC_Add_Private_Attribute(int msgId, KIT_PRIVATE_ARGS, MC_VR vr)
{
    return guarded([&]() -> MC_STATUS {
        if (!isValidVr(vr))
            return MC_INVALID_VR_CODE;
        KIT_PRIVATE_NAME;
        return addAttribute(msgId, 0, &name, vr);
    });
}

MC_STATUS MC_Add_Private_Block(int msgId, const char* privateCreator, unsigned short group)
{
    return guarded([&]() -> MC_STATUS {
        return onEntry(msgId, [&](ObjectEntry& entry) {
            uint32_t tag = 0;
            // Only the reservation is wanted: resolvePrivate() runs with true to create the block,
            // and the resulting tag for element byte 0 is not used.
            return resolvePrivate(entry, privateCreator, group, 0, true, tag);
        });
    });
}

MC_STATUS MC_Delete_Attribute(int msgId, unsigned long tag)
{
    return guarded([&]() -> MC_STATUS {
        return onElement(msgId, tag, nullptr, [](ObjectEntry& entry, uint32_t, DcmElement* element) {
            deleteElement(entry, element);
            return MC_NORMAL_COMPLETION;
        });
    });
}

// Removes the value that the attribute's cursor stands on. The cursor counts from 1; with none,
// with 0, or with one beyond the present value count there is no current value and nothing is
// removed.
MC_STATUS MC_Delete_Current_Value(int msgId, unsigned long tag)
{
    return guarded([&]() -> MC_STATUS {
        return onElement(msgId, tag, nullptr, [](ObjectEntry& entry, uint32_t resolved, DcmElement* element) {
            const uint32_t* cursor = entry.cursors.find(resolved);
            const unsigned long count = valueCount(element);
            if (cursor == nullptr || *cursor == 0 || *cursor > count)
                return MC_NO_MORE_VALUES;
            const unsigned long index = *cursor - 1;
            const MC_STATUS status = removeValue(entry, element, index);
            // The cursor steps back to the value before the removed one. With the cursor at 2 of
            // three values, index 1 goes and the cursor becomes 1, so the former third value is
            // now the one that follows it. After a failure it stays where it was.
            if (status == MC_NORMAL_COMPLETION)
                entry.cursors[resolved] = static_cast<uint32_t>(index);
            return status;
        });
    });
}

MC_STATUS MC_Delete_Private_Attribute(int msgId, KIT_PRIVATE_ARGS)
{
    return guarded([&]() -> MC_STATUS {
        KIT_PRIVATE_NAME;
        return onElement(msgId, 0, &name, [](ObjectEntry& entry, uint32_t, DcmElement* element) {
            deleteElement(entry, element);
            return MC_NORMAL_COMPLETION;
        });
    });
}

MC_STATUS MC_Delete_Private_Block(int msgId, const char* privateCreator, unsigned short group)
{
    return guarded([&]() -> MC_STATUS {
        return onEntry(msgId, [&](ObjectEntry& entry) {
            MC_STATUS status = checkPrivateName(privateCreator, group);
            if (status != MC_NORMAL_COMPLETION)
                return status;
            DcmElement* owner = findPrivateCreator(entry, privateCreator, group);
            if (!owner)
                return MC_NO_PRIVATE_BLOCK;
            // The element number of the creator is the block number, and it forms the high byte of
            // the elements it owns: a creator at 0x0011 owns 0x1100 to 0x11FF.
            const unsigned block = owner->getTag().getElement();
            // Elements are collected first and deleted afterwards, because nextInContainer() needs
            // the current element to still be in the container to find its successor.
            std::vector<DcmElement*> doomed{owner};
            for (DcmObject* o = entry.data->nextInContainer(nullptr); o; o = entry.data->nextInContainer(o)) {
                const DcmTag& t = o->getTag();
                if (t.getGroup() == group && t.getElement() >= 0x1000 && (t.getElement() >> 8) == block)
                    doomed.push_back(static_cast<DcmElement*>(o));
            }
            for (DcmElement* element : doomed)
                deleteElement(entry, element);
            return MC_NORMAL_COMPLETION;
        });
    });
}

// Both ends of the range are included, and the meta information is covered as well as the data
// set. Bad or reversed bounds are answered before the id is looked at, and a range that matches
// nothing is a success.
MC_STATUS MC_Delete_Range(int msgId, unsigned long firstTag, unsigned long lastTag)
{
    return guarded([&]() -> MC_STATUS {
        uint32_t first = 0, last = 0;
        if (checkTag(firstTag, first) != MC_NORMAL_COMPLETION || checkTag(lastTag, last) != MC_NORMAL_COMPLETION ||
            first > last)
            return MC_INVALID_TAG;
        return onEntry(msgId, [&](ObjectEntry& entry) {
            std::vector<DcmElement*> doomed;
            for (DcmItem* container : {static_cast<DcmItem*>(entry.meta), entry.data}) {
                if (!container)
                    continue;
                for (DcmObject* o = container->nextInContainer(nullptr); o; o = container->nextInContainer(o))
                    if (tagOf(o) >= first && tagOf(o) <= last)
                        doomed.push_back(static_cast<DcmElement*>(o));
            }
            for (DcmElement* element : doomed)
                deleteElement(entry, element);
            return MC_NORMAL_COMPLETION;
        });
    });
}

MC_STATUS MC_Set_Value_Representation(int msgId, unsigned long tag, MC_VR vr)
{
    return guarded([&]() -> MC_STATUS {
        return changeRepresentation(msgId, tag, nullptr, vr);
    });
}

MC_STATUS MC_Set_pValue_Representation(int msgId, KIT_PRIVATE_ARGS, MC_VR vr)
{
    return guarded([&]() -> MC_STATUS {
        KIT_PRIVATE_NAME;
        return changeRepresentation(msgId, 0, &name, vr);
    });
}

MC_STATUS MC_Get_Attribute_Info(int msgId, unsigned long tag, MC_VR* vr, int* valueCount)
{
    return guarded([&]() -> MC_STATUS {
        return attributeInfo(msgId, tag, nullptr, vr, valueCount);
    });
}

MC_STATUS MC_Get_pAttribute_Info(int msgId, KIT_PRIVATE_ARGS, MC_VR* vr, int* valueCount)
{
    return guarded([&]() -> MC_STATUS {
        KIT_PRIVATE_NAME;
        return attributeInfo(msgId, 0, &name, vr, valueCount);
    });
}

MC_STATUS MC_Get_Value_Count(int msgId, unsigned long tag, int* valueCount)
{
    return guarded([&]() -> MC_STATUS {
        // attributeInfo() skips a null output, so without this check the call would succeed and
        // deliver nothing.
        if (!valueCount)
            return MC_NULL_POINTER_PARM;
        return attributeInfo(msgId, tag, nullptr, nullptr, valueCount);
    });
}

MC_STATUS MC_Get_pValue_Count(int msgId, KIT_PRIVATE_ARGS, int* valueCount)
{
    return guarded([&]() -> MC_STATUS {
        if (!valueCount)
            return MC_NULL_POINTER_PARM;
        KIT_PRIVATE_NAME;
        return attributeInfo(msgId, 0, &name, nullptr, valueCount);
    });
}

MC_STATUS MC_Get_Value_Length(int msgId, unsigned long tag, int valueNumber, unsigned long* length)
{
    return guarded([&]() -> MC_STATUS {
        return valueLength(msgId, tag, nullptr, valueNumber, length);
    });
}

MC_STATUS MC_Get_pValue_Length(int msgId, KIT_PRIVATE_ARGS, int valueNumber, unsigned long* length)
{
    return guarded([&]() -> MC_STATUS {
        KIT_PRIVATE_NAME;
        return valueLength(msgId, 0, &name, valueNumber, length);
    });
}

MC_STATUS MC_Set_Value_To_NULL(int msgId, unsigned long tag)
{
    return guarded([&]() -> MC_STATUS {
        return clearAttribute(msgId, tag, nullptr, false);
    });
}

MC_STATUS MC_Set_pValue_To_NULL(int msgId, KIT_PRIVATE_ARGS)
{
    return guarded([&]() -> MC_STATUS {
        KIT_PRIVATE_NAME;
        return clearAttribute(msgId, 0, &name, false);
    });
}

MC_STATUS MC_Set_Value_To_Empty(int msgId, unsigned long tag)
{
    return guarded([&]() -> MC_STATUS {
        return clearAttribute(msgId, tag, nullptr, true);
    });
}

MC_STATUS MC_Set_pValue_To_Empty(int msgId, KIT_PRIVATE_ARGS)
{
    return guarded([&]() -> MC_STATUS {
        KIT_PRIVATE_NAME;
        return clearAttribute(msgId, 0, &name, true);
    });
}

MC_STATUS MC_Get_First_Attribute(int msgId, unsigned long* tag, MC_VR* vr, int* valueCount)
{
    return guarded([&]() -> MC_STATUS {
        return walk(msgId, true, tag, vr, valueCount);
    });
}

MC_STATUS MC_Get_Next_Attribute(int msgId, unsigned long* tag, MC_VR* vr, int* valueCount)
{
    return guarded([&]() -> MC_STATUS {
        return walk(msgId, false, tag, vr, valueCount);
    });
}

MC_STATUS MC_Get_Tag_Info(unsigned long tag, char* name, int nameSize, MC_VR* vr)
{
    return guarded([&]() -> MC_STATUS {
        uint32_t resolved = 0;
        // Whatever the reason for which the tag is refused, the caller gets MC_INVALID_TAG.
        if (checkTag(tag, resolved) != MC_NORMAL_COMPLETION)
            return MC_INVALID_TAG;
        return tagInfo(DcmTagKey(static_cast<Uint16>(resolved >> 16), static_cast<Uint16>(resolved & 0xFFFF)), nullptr,
                       name, nameSize, vr);
    });
}

MC_STATUS MC_Get_pTag_Info(KIT_PRIVATE_ARGS, char* name, int nameSize, MC_VR* vr)
{
    return guarded([&]() -> MC_STATUS {
        const MC_STATUS status = checkPrivateName(privateCreator, group);
        if (status != MC_NORMAL_COMPLETION)
            return status;
        // The dictionary keeps private entries in the first block.
        return tagInfo(DcmTagKey(group, static_cast<Uint16>(0x1000 | elementByte)), privateCreator, name, nameSize, vr);
    });
}

MC_STATUS MC_List_Message(int msgId, const char* fileName)
{
    return guarded([&]() -> MC_STATUS {
        return list(msgId, ObjectKind::Message, fileName);
    });
}

MC_STATUS MC_List_File(int fileId, const char* fileName)
{
    return guarded([&]() -> MC_STATUS {
        return list(fileId, ObjectKind::File, fileName);
    });
}

MC_STATUS MC_List_Item(int itemId, const char* fileName)
{
    return guarded([&]() -> MC_STATUS {
        return list(itemId, ObjectKind::Item, fileName);
    });
}
