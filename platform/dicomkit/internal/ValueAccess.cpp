/*
 * Finds, creates, reads, writes and deletes the elements of an object's data set, translating
 * between MC_VR and DCMTK's types. Callers reach an element by tag through findElement or
 * findOrCreate, and its VR then decides whether a value travels as text, number or item. The
 * Registry is shared state: it holds the marks that tell an element without a value from one with
 * a zero-length value, and it must forget elements and items before they are freed. Even a look-up
 * moves the current position of the item's list, so two threads must not search one item at the
 * same time.
 */
#include "dicomkit/internal/ValueAccess.h"
#include "dicomkit/internal/ListWalk.h"

#include <dcmtk/dcmdata/dcbytstr.h>
#include <dcmtk/dcmdata/dcdict.h>
#include <dcmtk/dcmdata/dcdicent.h>
#include <dcmtk/dcmdata/dcitem.h>
#include <dcmtk/dcmdata/dclist.h>
#include <dcmtk/dcmdata/dcvrsv.h>
#include <dcmtk/dcmdata/dcvruv.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

namespace dicomkit {

namespace {

struct VrPair {
    MC_VR mc;
    DcmEVR dcm;
};

// Searched from either side by toMcVr and toDcmEvr, so each VR stands here once. UN pairs with
// UNKNOWN_VR, which is also what toMcVr gives for a VR missing from the table.
constexpr VrPair kVrs[] = {
    {AE, EVR_AE}, {AS, EVR_AS},         {CS, EVR_CS}, {DA, EVR_DA}, {DS, EVR_DS}, {DT, EVR_DT}, {IS, EVR_IS},
    {LO, EVR_LO}, {LT, EVR_LT},         {PN, EVR_PN}, {SH, EVR_SH}, {ST, EVR_ST}, {TM, EVR_TM}, {UT, EVR_UT},
    {UI, EVR_UI}, {SS, EVR_SS},         {US, EVR_US}, {AT, EVR_AT}, {SL, EVR_SL}, {UL, EVR_UL}, {FL, EVR_FL},
    {FD, EVR_FD}, {UNKNOWN_VR, EVR_UN}, {OB, EVR_OB}, {OW, EVR_OW}, {OD, EVR_OD}, {OF, EVR_OF}, {OL, EVR_OL},
    {SQ, EVR_SQ}, {UC, EVR_UC},         {UR, EVR_UR}, {OV, EVR_OV}, {SV, EVR_SV}, {UV, EVR_UV},
};

// Ambiguous dictionary entries, made concrete the way most data sets carry them.
DcmEVR concrete(DcmEVR vr)
{
    switch (vr) {
    case EVR_xs:
        return EVR_US;
    case EVR_lt:
        return EVR_US;
    case EVR_ox:
        return EVR_OW;
    case EVR_px:
        return EVR_OB;
    case EVR_up:
        return EVR_UL;
    case EVR_UNKNOWN2B:
        return EVR_UN;
    // EVR_UNKNOWN passes through unchanged, so a tag the dictionary lacks can still be told from
    // one of VR UN.
    default:
        return vr;
    }
}


// Strips spaces only, and only at the ends: " 1 2 " becomes "1 2", and a text of nothing but
// spaces becomes empty.
std::string trimBlanks(const std::string& text)
{
    const auto begin = text.find_first_not_of(' ');
    if (begin == std::string::npos)
        return {};
    const auto end = text.find_last_not_of(' ');
    return text.substr(begin, end - begin + 1);
}

std::string formatNumber(const Number& n)
{
    // Without a precision std::to_chars writes the shortest text that reads back as the same
    // number, whatever the locale, and 64 characters hold any of them. It adds no terminating
    // null, hence the string built up to r.ptr.
    char buffer[64];
    std::to_chars_result r{};
    switch (n.kind) {
    case Number::Signed:
        r = std::to_chars(buffer, buffer + sizeof buffer, n.s);
        break;
    case Number::Unsigned:
        r = std::to_chars(buffer, buffer + sizeof buffer, n.u);
        break;
    case Number::Real:
        r = std::to_chars(buffer, buffer + sizeof buffer, n.d);
        break;
    }
    return std::string(buffer, r.ptr);
}

// Stays in float on purpose: 0.1f gives "0.1" here, but widened to double it would give
// "0.10000000149011612".
std::string formatFloat(float f)
{
    char buffer[64];
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, f);
    return std::string(buffer, r.ptr);
}

// Decimal string: at most 16 characters.
std::string formatDecimal(double d)
{
    std::string text = formatNumber(Number::fromReal(d));
    // Gives up digits one at a time until the text fits. One third starts as "0.3333333333333333",
    // 18 characters, and fits at precision 14 as "0.33333333333333". Precision 1 always fits, even
    // with a sign and a three-digit exponent.
    for (int precision = 16; text.size() > 16 && precision > 0; --precision) {
        char buffer[64];
        const auto r = std::to_chars(buffer, buffer + sizeof buffer, d, std::chars_format::general, precision);
        text.assign(buffer, r.ptr);
    }
    return text;
}

// Hands the accepted value back both as s and as u, so that one function serves the signed and the
// unsigned VRs; the caller takes the one that suits its VR. The bounds differ in type so that they
// can span SV as well as UV.
bool toInteger(const Number& n, int64_t minimum, uint64_t maximum, int64_t& s, uint64_t& u, bool& negative)
{
    switch (n.kind) {
    case Number::Signed:
        // The maximum is compared only for positive numbers: -5 cast to unsigned would be a huge
        // value and would be refused for SS.
        if (n.s < minimum || (n.s > 0 && static_cast<uint64_t>(n.s) > maximum))
            return false;
        negative = n.s < 0;
        s = n.s;
        u = static_cast<uint64_t>(n.s);
        return true;
    case Number::Unsigned:
        // The minimum needs no test, as callers pass zero or less.
        if (n.u > maximum)
            return false;
        negative = false;
        s = static_cast<int64_t>(n.u);
        u = n.u;
        return true;
    case Number::Real:
        // Written values must be exact: 1.5 is no value for an integer attribute.
        if (!std::isfinite(n.d) || std::trunc(n.d) != n.d)
            return false;
        if (n.d < static_cast<double>(minimum) || n.d > static_cast<double>(maximum))
            return false;
        negative = n.d < 0;
        // A negative double must not be cast straight to an unsigned type, which is undefined, and
        // one above the int64_t range must not be cast to a signed one. Each sign therefore takes
        // its own way round.
        if (negative) {
            s = static_cast<int64_t>(n.d);
            u = static_cast<uint64_t>(s);
        } else {
            u = static_cast<uint64_t>(n.d);
            s = static_cast<int64_t>(u);
        }
        return true;
    }
    return false;
}

double toReal(const Number& n)
{
    switch (n.kind) {
    case Number::Signed:
        return static_cast<double>(n.s);
    case Number::Unsigned:
        return static_cast<double>(n.u);
    case Number::Real:
        return n.d;
    }
    return 0;
}

// Accepts "(0010,0020)", "0010,0020" and "00100020" alike, all giving 0x00100020. Exactly eight
// characters must remain, so leading zeros cannot be left out.
bool parseTagText(const std::string& text, uint64_t& tag)
{
    std::string digits;
    for (char c : text)
        if (c != '(' && c != ')' && c != ',' && c != ' ')
            digits += c;
    if (digits.size() != 8)
        return false;
    const auto r = std::from_chars(digits.data(), digits.data() + digits.size(), tag, 16);
    // The end is checked too, since from_chars stops quietly at the first character that is no hex
    // digit: "0x100020" has eight characters but is refused at the x.
    return r.ec == std::errc() && r.ptr == digits.data() + digits.size();
}

// Integer and decimal strings hold numbers only (each value, blanks around it allowed).
bool isNumberText(const char* text, bool integer)
{
    std::string values(text);
    size_t start = 0;
    for (;;) {
        const size_t end = values.find('\\', start);
        const std::string one = values.substr(start, end == std::string::npos ? std::string::npos : end - start);
        Number n;
        // Empty values between backslashes pass, so "1\\3" is accepted. For an integer string
        // "1\2.5" fails at its second value, and so does "1.0", because parseNumber reports
        // anything with a point as Real. Ranges are not checked here.
        if (!trimBlanks(one).empty() && (!parseNumber(one, n) || (integer && n.kind == Number::Real)))
            return false;
        if (end == std::string::npos)
            return true;
        start = end + 1;
    }
}

} // namespace

// Pixel and overlay data identify themselves by a DCMTK class of their own rather than by a VR, so
// for these the VR comes from the tag. The result is made concrete, which lets callers switch on
// real VRs only.
DcmEVR elementVr(const DcmElement* element)
{
    DcmEVR vr = const_cast<DcmElement*>(element)->ident();
    if (vr == EVR_PixelData || vr == EVR_OverlayData)
        vr = const_cast<DcmElement*>(element)->getTag().getEVR();
    return concrete(vr);
}

MC_VR toMcVr(DcmEVR vr)
{
    vr = concrete(vr);
    for (const VrPair& p : kVrs)
        if (p.dcm == vr)
            return p.mc;
    return UNKNOWN_VR;
}

// Gives EVR_UNKNOWN for a value outside the table, unlike UNKNOWN_VR, which is in it and gives
// EVR_UN.
DcmEVR toDcmEvr(MC_VR vr)
{
    for (const VrPair& p : kVrs)
        if (p.mc == vr)
            return p.dcm;
    return EVR_UNKNOWN;
}

bool isValidVr(int vr)
{
    // A range test: it relies on AE and UV being the ends of the MC_VR values.
    return vr >= AE && vr <= UV;
}

// writeText casts the elements of these VRs to DcmByteString, so a VR may be added only if DCMTK's
// class for it derives from that one.
bool isTextVr(DcmEVR vr)
{
    switch (vr) {
    case EVR_AE:
    case EVR_AS:
    case EVR_CS:
    case EVR_DA:
    case EVR_DS:
    case EVR_DT:
    case EVR_IS:
    case EVR_LO:
    case EVR_LT:
    case EVR_PN:
    case EVR_SH:
    case EVR_ST:
    case EVR_TM:
    case EVR_UT:
    case EVR_UI:
    case EVR_UC:
    case EVR_UR:
        return true;
    default:
        return false;
    }
}

// In these VRs a backslash is ordinary text and not a separator, so a second value cannot be
// appended.
bool isSingleValueVr(DcmEVR vr)
{
    return vr == EVR_LT || vr == EVR_ST || vr == EVR_UT || vr == EVR_UR;
}

// The number and text functions refuse these VRs, and valueCount takes their content as a single
// value however long it is.
bool isBulkVr(DcmEVR vr)
{
    switch (vr) {
    case EVR_OB:
    case EVR_OW:
    case EVR_OF:
    case EVR_OD:
    case EVR_OL:
    case EVR_OV:
    case EVR_UN:
        return true;
    default:
        return false;
    }
}

namespace {

// Reaches an item's element list, which the toolkit keeps protected.
struct ItemList : DcmItem {
    using DcmItem::elementList;
};

DcmEVR searchDictionary(const DcmDataDictionary& dict, uint32_t tag, const char* privateCreator)
{
    // A tag carries its group in the upper half: 0x00280010 splits into 0028 and 0010.
    const DcmTagKey key(static_cast<Uint16>(tag >> 16), static_cast<Uint16>(tag & 0xFFFF));
    const DcmDictEntry* entry = dict.findEntry(key, privateCreator);
    return entry ? entry->getEVR() : EVR_UNKNOWN;
}

// Every look-up of an absent attribute asks the dictionary whether its tag is known, the
// same few tags for each header of a series, and a tag of no entry (or of a repeating group,
// 60xx, 50xx) is only answered after a walk over all the repeating entries. The answers for
// public tags are kept per thread, so no lock guards them; an answer holds while the
// dictionary has as many entries as when it was given (entries are only added, at the start).
struct CachedVr {
    uint32_t tag = 0;
    // No dictionary has -1 entries, so a fresh slot never matches, not even for tag 0.
    int entries = -1;
    DcmEVR vr = EVR_UNKNOWN;
};

// Tied to the shift in cachedVrSlot: the top 8 bits of a 32-bit product give an index from 0 to
// 255. Change both together.
constexpr unsigned kCachedVrSlots = 256;

CachedVr& cachedVrSlot(uint32_t tag)
{
    thread_local CachedVr slots[kCachedVrSlots];
    // The multiplication wraps on purpose and spreads neighbouring tags over the slots. Two tags
    // that share a slot push each other out, which costs a new search but never a wrong answer,
    // since the slot's tag is compared before use.
    return slots[(tag * 2654435761u) >> 24];
}

DcmEVR rawDictionaryVr(uint32_t tag, const char* privateCreator)
{
    const DcmDataDictionary& dict = dcmDataDict.rdlock();
    DcmEVR vr = EVR_UNKNOWN;
    // Private answers depend on the creator as well as the tag, and a slot records no creator, so
    // they bypass the cache.
    if (privateCreator) {
        vr = searchDictionary(dict, tag, privateCreator);
    } else {
        const int entries = dict.numberOfNormalTagEntries() + dict.numberOfRepeatingTagEntries();
        CachedVr& slot = cachedVrSlot(tag);
        // Entries added since the answer was stored change the total, so even a stored "unknown"
        // is asked again once the dictionary has grown.
        if (slot.entries != entries || slot.tag != tag)
            slot = CachedVr{tag, entries, searchDictionary(dict, tag, nullptr)};
        vr = slot.vr;
    }
    dcmDataDict.rdunlock();
    return vr;
}

} // namespace

uint32_t tagNumber(const DcmObject& object)
{
    const DcmTagKey& key = object.getTag();
    return static_cast<uint32_t>(key.getGroup()) << 16 | key.getElement();
}

namespace {

// The dictionary type also lists identities of items, data sets and files, which no attribute can
// have. They count as unknown here, so findOrCreate never makes an element from one.
DcmEVR attributeVr(DcmEVR vr)
{
    if (vr == EVR_UNKNOWN || vr == EVR_na || vr == EVR_item || vr == EVR_metainfo || vr == EVR_dataset ||
        vr == EVR_fileFormat || vr == EVR_dicomDir || vr == EVR_dirRecord || vr == EVR_pixelSQ || vr == EVR_pixelItem)
        return EVR_UNKNOWN;
    return concrete(vr);
}

} // namespace

DcmEVR dictionaryVr(uint32_t tag, const char* privateCreator)
{
    return attributeVr(rawDictionaryVr(tag, privateCreator));
}

// Meant to be taken once before a run of look-ups and passed to dictionaryVrAtSize, which then
// needs no lock for the tags this thread has already asked about.
int dictionaryEntries()
{
    const DcmDataDictionary& dict = dcmDataDict.rdlock();
    const int entries = dict.numberOfNormalTagEntries() + dict.numberOfRepeatingTagEntries();
    dcmDataDict.rdunlock();
    return entries;
}

DcmEVR dictionaryVrAtSize(uint32_t tag, int entries)
{
    const CachedVr& slot = cachedVrSlot(tag);
    // The slot belongs to this thread, so reading it takes no lock. On a miss dictionaryVr takes
    // the lock and fills the same slot for the next time.
    return slot.entries == entries && slot.tag == tag ? attributeVr(slot.vr) : dictionaryVr(tag);
}

bool isAmbiguousDictionaryVr(uint32_t tag, const char* privateCreator)
{
    // Asks for the raw VR, because dictionaryVr has already replaced the ambiguous ones by
    // concrete ones.
    const DcmEVR vr = rawDictionaryVr(tag, privateCreator);
    return vr == EVR_xs || vr == EVR_lt || vr == EVR_ox || vr == EVR_px || vr == EVR_up;
}

namespace {

struct NearAnswer {
    bool known = false;         // the tag was within reach of the current element
    DcmObject* found = nullptr; // its element, null when the item holds none
};

// The list's current element is the one found or walked last, and readers ask for the tags of
// an item in ascending order: a look-up within a few elements of it is answered from there, so
// that reading every element of an item costs one step each rather than a walk of the list.
// Unknown when the tag is not that near (the list's current element may then have moved).
NearAnswer nearCurrent(DcmList& list, uint32_t tag)
{
    constexpr int kSteps = 4;
    DcmObject* object = list.get(ELP_atpos);
    if (object == nullptr)
        return {};
    uint32_t here = tagNumber(*object);
    if (here == tag)
        return {true, object};
    // With (0010,0010) current and (0010,0020) wanted, one step forward finds it. If that step
    // lands on (0010,0030) instead, the wanted place has been passed, and the ascending order
    // proves the tag absent.
    const bool forward = tag > here;
    for (int step = 0; step < kSteps; ++step) {
        object = list.seek(forward ? ELP_next : ELP_prev);
        // Running off the end leaves the question open; the caller starts again from the first
        // element, so the lost position does no harm.
        if (object == nullptr)
            return {};
        here = tagNumber(*object);
        if (here == tag)
            return {true, object};
        if (forward ? here > tag : here < tag)
            return {true, nullptr};
    }
    return {};
}

} // namespace

DcmElement* findElement(const ObjectEntry& entry, uint32_t tag)
{
    return findElementIn(entry.containerFor(tag), tag);
}

DcmElement* findElementIn(DcmItem* container, uint32_t tag)
{
    if (!container)
        return nullptr;
    // A walk over the item's own list: the toolkit's search fills a stack on the heap for every
    // look-up. The toolkit's insert keeps an item's elements in ascending tag order (reading
    // inserts them the same way), so a tag beyond either end is absent at once, and the walk
    // starts at the end whose tag is nearer: the absent overlay, curve and functional-group
    // tags a viewer asks for lie between the header's last groups and the pixel data.
    DcmList& list = *(container->*&ItemList::elementList);
    // Tried before the seeks below, which move the current element this shortcut depends on. An
    // answer that is known but null ends the search as well.
    if (const NearAnswer near = nearCurrent(list, tag); near.known)
        return static_cast<DcmElement*>(near.found);
    DcmObject* const first = list.seek(ELP_first);
    if (!first)
        return nullptr;
    const uint32_t low = tagNumber(*first);
    if (tag <= low)
        return tag == low ? static_cast<DcmElement*>(first) : nullptr;
    DcmObject* const last = list.seek(ELP_last);
    const uint32_t high = tagNumber(*last);
    if (tag >= high)
        return tag == high ? static_cast<DcmElement*>(last) : nullptr;
    // Distance is measured in tag numbers, not in elements. Between (0008,0005) and (7FE0,0010),
    // the tag (6000,3000) is nearer the upper end, so the walk goes backward.
    const bool backward = high - tag < tag - low;
    // The list now stands on its last element, which has been compared already: a backward walk
    // starts with the one before it, and a forward walk has to return to the first.
    for (DcmObject* object = list.seek(backward ? ELP_prev : ELP_first); object != nullptr;
         object = list.seek(backward ? ELP_prev : ELP_next)) {
        const uint32_t here = tagNumber(*object);
        if (here == tag)
            return static_cast<DcmElement*>(object);
        // The walk has passed the place where the tag would stand, so it is absent.
        if (backward ? here < tag : here > tag)
            return nullptr;
    }
    return nullptr;
}

MC_STATUS createElement(ObjectEntry& entry, uint32_t tag, DcmEVR vr, const char* privateCreator, DcmElement*& element)
{
    // Stays null on every failure below, so callers can test the pointer as well as the status.
    element = nullptr;
    DcmItem* container = entry.containerFor(tag);
    if (!container)
        return MC_INVALID_MESSAGE_ID;
    DcmTag t(DcmTagKey(static_cast<Uint16>(tag >> 16), static_cast<Uint16>(tag & 0xFFFF)), vr);
    if (privateCreator)
        t.setPrivateCreator(privateCreator);
    DcmElement* created = nullptr;
    if (DcmItem::newDicomElementWithVR(created, t).bad() || !created)
        return MC_INVALID_TAG;
    // OFFalse forbids replacing: an element already there keeps its values. The item takes
    // ownership only when the insert succeeds, so a refused element is deleted here.
    if (container->insert(created, OFFalse).bad()) {
        delete created;
        return MC_ATTRIBUTE_EXISTS;
    }
    element = created;
    return MC_NORMAL_COMPLETION;
}

MC_STATUS findOrCreate(ObjectEntry& entry, uint32_t tag, const char* privateCreator, DcmElement*& element,
                       bool* created)
{
    if (created)
        *created = false;
    element = findElement(entry, tag);
    if (element)
        return MC_NORMAL_COMPLETION;
    // With no VR given, only tags the dictionary knows can be created; for a private tag that
    // means the entry of its creator.
    const DcmEVR vr = dictionaryVr(tag, privateCreator);
    if (vr == EVR_UNKNOWN)
        return MC_INVALID_TAG;
    const MC_STATUS status = createElement(entry, tag, vr, privateCreator, element);
    if (status == MC_NORMAL_COMPLETION && created)
        *created = true;
    return status;
}

void deleteElement(ObjectEntry& entry, DcmElement* element)
{
    // This reference points into the element, so everything that needs the tag has to run before
    // the delete at the end.
    const DcmTag& t = element->getTag();
    DcmItem* container = entry.containerFor(static_cast<uint32_t>(t.getGroup()) << 16 | t.getElement());
    // The registry must drop what it keeps under this pointer before the memory is freed, or a
    // later element at the same address could inherit it.
    Registry::instance().forget(element);
    entry.cursors.erase(static_cast<uint32_t>(t.getGroup()) << 16 | t.getElement());
    // DCMTK's remove only detaches the element and hands it back, so freeing it is left to this
    // function.
    DcmElement* removed = container ? container->remove(element) : nullptr;
    delete removed;
}

MC_STATUS checkPrivateName(const char* creator, uint16_t group)
{
    if (!creator)
        return MC_NULL_POINTER_PARM;
    const size_t length = std::strlen(creator);
    // A creator is stored as one LO value, which holds at most 64 characters, and a backslash
    // would split it into two values.
    if (length == 0 || length > 64 || std::strchr(creator, '\\'))
        return MC_INVALID_PRIVATE_CREATOR;
    // The cast keeps bytes above 0x7F, as accented names have them, from counting as negative and
    // being refused as control characters.
    for (size_t i = 0; i < length; ++i)
        if (static_cast<unsigned char>(creator[i]) < 0x20)
            return MC_INVALID_PRIVATE_CREATOR;
    // Odd groups only; 0001, 0003, 0005, 0007 and FFFF are not available (PS3.5 7.8).
    if ((group & 1) == 0 || group <= 0x0007 || group == 0xFFFF)
        return MC_INVALID_GROUP;
    return MC_NORMAL_COMPLETION;
}

DcmElement* findPrivateCreator(const ObjectEntry& entry, const char* creator, uint16_t group)
{
    DcmItem* container = entry.data;
    // Both sides are compared without outer blanks, so a name padded to even length still matches.
    // Case does count.
    const std::string wanted = trimBlanks(creator);
    for (DcmObject* o = container->nextInContainer(nullptr); o; o = container->nextInContainer(o)) {
        const DcmTag& t = o->getTag();
        if (t.getGroup() < group)
            continue;
        // The elements ascend, so nothing past (gggg,00FF) can be a creator and the walk may end
        // there.
        if (t.getGroup() > group || t.getElement() > 0x00FF)
            break;
        if (t.getElement() < 0x0010)
            continue;
        OFString value;
        DcmElement* element = static_cast<DcmElement*>(o);
        if (element->getOFString(value, 0, OFTrue).good() && trimBlanks(value.c_str()) == wanted)
            return element;
    }
    return nullptr;
}

// Finds the block a creator holds in a group, or reserves one if asked to, and builds the full tag
// from it. `tag` is written only on success, and `reservedNow` tells the caller whether a creator
// element was added that it may want to release again.
MC_STATUS resolvePrivate(ObjectEntry& entry, const char* creator, uint16_t group, uint8_t elementByte, bool reserve,
                         uint32_t& tag, bool* reservedNow)
{
    if (reservedNow)
        *reservedNow = false;
    MC_STATUS status = checkPrivateName(creator, group);
    if (status != MC_NORMAL_COMPLETION)
        return status;
    unsigned block = 0;
    if (DcmElement* owner = findPrivateCreator(entry, creator, group)) {
        block = owner->getTag().getElement();
    } else {
        if (!reserve)
            return MC_NO_PRIVATE_BLOCK;
        // The first block whose creator slot is free and that holds no stray elements.
        bool used[256] = {};
        DcmItem* container = entry.data;
        for (DcmObject* o = container->nextInContainer(nullptr); o; o = container->nextInContainer(o)) {
            const DcmTag& t = o->getTag();
            if (t.getGroup() != group)
                continue;
            // Both a creator slot and the elements of a block mark it as taken: (0029,0010) and
            // (0029,1023) each mark block 10, the second by 0x1023 >> 8.
            if (t.getElement() >= 0x0010 && t.getElement() <= 0x00FF)
                used[t.getElement()] = true;
            else if (t.getElement() >= 0x1000)
                used[t.getElement() >> 8] = true;
        }
        for (unsigned candidate = 0x10; candidate <= 0xFF; ++candidate)
            if (!used[candidate]) {
                block = candidate;
                break;
            }
        // Blocks start at 0x10, so zero can only mean that none was free.
        if (block == 0)
            return MC_NO_PRIVATE_BLOCK;
        DcmElement* creatorElement = nullptr;
        status = createElement(entry, static_cast<uint32_t>(group) << 16 | block, EVR_LO, nullptr, creatorElement);
        if (status != MC_NORMAL_COMPLETION)
            return status;
        creatorElement->putString(creator);
        if (reservedNow)
            *reservedNow = true;
    }
    // Group 0029, block 10 and element byte 23 give 0x00291023.
    tag = static_cast<uint32_t>(group) << 16 | block << 8 | elementByte;
    return MC_NORMAL_COMPLETION;
}

void releasePrivateBlock(ObjectEntry& entry, const char* creator, uint16_t group)
{
    DcmElement* owner = findPrivateCreator(entry, creator, group);
    if (!owner)
        return;
    const unsigned block = owner->getTag().getElement();
    DcmItem* container = entry.data;
    for (DcmObject* o = container->nextInContainer(nullptr); o; o = container->nextInContainer(o)) {
        const DcmTag& t = o->getTag();
        // The creator element does not count as use of its own block: 0x0010 >> 8 is 0, while the
        // elements of the block give 0x10.
        if (t.getGroup() == group && (t.getElement() >> 8) == block)
            return; // the block is in use
    }
    deleteElement(entry, owner);
}

// Counts items for a sequence and values for the rest. The append paths use the count as the
// zero-based position of the new value, so it must be taken before anything is cleared.
unsigned long valueCount(DcmElement* element)
{
    const DcmEVR vr = elementVr(element);
    if (vr == EVR_SQ)
        return static_cast<DcmSequenceOfItems*>(static_cast<DcmObject*>(element))->card();
    if (element->getLengthField() == 0) {
        // Encapsulated pixel data has an undefined length field but a value.
        if (element->ident() == EVR_PixelData && element->getLength() != 0)
            return 1;
        return 0;
    }
    if (isBulkVr(vr))
        return 1;
    return element->getVM();
}

// Decides by length alone and so never has to ask the element for its number of values.
bool hasValues(DcmElement* element)
{
    const DcmEVR vr = elementVr(element);
    if (vr == EVR_SQ)
        return static_cast<DcmSequenceOfItems*>(static_cast<DcmObject*>(element))->card() != 0;
    if (element->getLengthField() != 0)
        return true;
    return element->ident() == EVR_PixelData && element->getLength() != 0;
}

MC_STATUS emptyStatus(const DcmElement* element)
{
    // Without a value, the mark makes the difference: marked means that no value was ever set,
    // unmarked that a zero-length one is there. The write functions therefore remove the mark
    // after writing.
    return Registry::instance().hasNoValueMark(element) ? MC_EMPTY_VALUE : MC_NULL_VALUE;
}

bool parseNumber(const std::string& raw, Number& value)
{
    std::string text = trimBlanks(raw);
    // std::from_chars takes a leading minus but no plus.
    if (!text.empty() && text[0] == '+')
        text.erase(0, 1);
    if (text.empty())
        return false;
    const char* begin = text.data();
    const char* end = begin + text.size();
    int64_t s = 0;
    // The types are tried from narrow to wide, and each must use up the whole text. "42" is
    // Signed; "18446744073709551615" overflows int64_t and becomes Unsigned; "1.5" stops at the
    // point twice and becomes Real. An integer too large for both also ends as Real.
    auto r = std::from_chars(begin, end, s);
    if (r.ec == std::errc() && r.ptr == end) {
        value = Number::fromSigned(s);
        return true;
    }
    uint64_t u = 0;
    r = std::from_chars(begin, end, u);
    if (r.ec == std::errc() && r.ptr == end) {
        value = Number::fromUnsigned(u);
        return true;
    }
    double d = 0;
    r = std::from_chars(begin, end, d);
    // from_chars also reads "inf" and "nan", which are no values for an attribute. On failure
    // `value` keeps what it had.
    if (r.ec == std::errc() && r.ptr == end && std::isfinite(d)) {
        value = Number::fromReal(d);
        return true;
    }
    return false;
}

// Reads the value at a zero-based position in the widest type of its kind. Several cases assign
// `value` even when DCMTK reports an error, so callers may use it only after MC_NORMAL_COMPLETION.
MC_STATUS readNumber(DcmElement* element, unsigned long pos, Number& value)
{
    const DcmEVR vr = elementVr(element);
    OFCondition ok = EC_Normal;
    switch (vr) {
    case EVR_US: {
        Uint16 v = 0;
        ok = element->getUint16(v, pos);
        value = Number::fromUnsigned(v);
        break;
    }
    case EVR_SS: {
        Sint16 v = 0;
        ok = element->getSint16(v, pos);
        value = Number::fromSigned(v);
        break;
    }
    case EVR_UL: {
        Uint32 v = 0;
        ok = element->getUint32(v, pos);
        value = Number::fromUnsigned(v);
        break;
    }
    case EVR_SL: {
        Sint32 v = 0;
        ok = element->getSint32(v, pos);
        value = Number::fromSigned(v);
        break;
    }
    case EVR_UV: {
        Uint64 v = 0;
        ok = element->getUint64(v, pos);
        value = Number::fromUnsigned(v);
        break;
    }
    case EVR_SV: {
        Sint64 v = 0;
        ok = element->getSint64(v, pos);
        value = Number::fromSigned(v);
        break;
    }
    case EVR_FL: {
        Float32 v = 0;
        ok = element->getFloat32(v, pos);
        value = Number::fromReal(v);
        break;
    }
    case EVR_FD: {
        Float64 v = 0;
        ok = element->getFloat64(v, pos);
        value = Number::fromReal(v);
        break;
    }
    case EVR_AT: {
        DcmTagKey key;
        ok = element->getTagVal(key, pos);
        // The tag is packed as tags are elsewhere here: (0010,0020) reads as 0x00100020.
        value = Number::fromUnsigned(static_cast<uint64_t>(key.getGroup()) << 16 | key.getElement());
        break;
    }
    default:
        if (!isTextVr(vr))
            return MC_INCOMPATIBLE_VR;
        {
            OFString text;
            ok = element->getOFString(text, pos, OFTrue);
            // Any text VR may be read as a number if its content is one: "12" in an LO gives 12,
            // while a blank or a word is refused.
            if (ok.good() && !parseNumber(text.c_str(), value))
                return MC_INVALID_VALUE_FOR_VR;
        }
    }
    return ok.good() ? MC_NORMAL_COMPLETION : MC_INVALID_VALUE_FOR_VR;
}

MC_STATUS readText(DcmElement* element, unsigned long pos, std::string& value)
{
    const DcmEVR vr = elementVr(element);
    if (isTextVr(vr)) {
        OFString text;
        if (element->getOFString(text, pos, OFTrue).bad())
            return MC_INVALID_VALUE_FOR_VR;
        // The length is passed so that a null character inside the value does not cut it short.
        value.assign(text.c_str(), text.length());
        return MC_NORMAL_COMPLETION;
    }
    if (vr == EVR_SQ || isBulkVr(vr))
        return MC_INCOMPATIBLE_VR;
    // Handled before readNumber, which would widen the float and bring out digits the value never
    // had.
    if (vr == EVR_FL) {
        Float32 f = 0;
        if (element->getFloat32(f, pos).bad())
            return MC_INVALID_VALUE_FOR_VR;
        value = formatFloat(f);
        return MC_NORMAL_COMPLETION;
    }
    Number n;
    const MC_STATUS status = readNumber(element, pos, n);
    if (status != MC_NORMAL_COMPLETION)
        return status;
    if (vr == EVR_AT) {
        char buffer[16];
        // Eight hex digits with leading zeros, the form parseTagText takes back when the text is
        // written again.
        std::snprintf(buffer, sizeof buffer, "%08llX", static_cast<unsigned long long>(n.u));
        value = buffer;
    } else {
        value = formatNumber(n);
    }
    return MC_NORMAL_COMPLETION;
}

void clearValues(DcmElement* element)
{
    Registry& registry = Registry::instance();
    if (elementVr(element) == EVR_SQ) {
        DcmSequenceOfItems* sequence = static_cast<DcmSequenceOfItems*>(static_cast<DcmObject*>(element));
        // Clearing the sequence frees its items, so the registry has to forget each of them first,
        // while the pointers are still valid.
        for (DcmObject* item = sequence->nextInContainer(nullptr); item != nullptr;
             item = sequence->nextInContainer(item))
            registry.forget(static_cast<DcmItem*>(item));
        sequence->clear();
    } else {
        element->clear();
    }
    // An element cleared and not filled again now counts as having a zero-length value, not as
    // having none.
    registry.unmarkNoValue(element);
}

MC_STATUS writeNumber(ObjectEntry& entry, DcmElement* element, const Number& value, bool append)
{
    const DcmEVR vr = elementVr(element);
    // For a sequence the number is the id of an item, so it must fit an int and not be negative.
    if (vr == EVR_SQ) {
        int64_t s = 0;
        uint64_t u = 0;
        bool negative = false;
        if (!toInteger(value, 0, std::numeric_limits<int>::max(), s, u, negative))
            return MC_INVALID_ITEM_ID;
        return writeItem(entry, element, static_cast<int>(s), append);
    }
    if (isBulkVr(vr))
        return MC_INCOMPATIBLE_VR;

    const unsigned long count = valueCount(element);
    if (isTextVr(vr)) {
        std::string text;
        // An integer string is limited to the signed 32-bit range, though its twelve characters
        // could hold more.
        if (vr == EVR_IS) {
            int64_t s = 0;
            uint64_t u = 0;
            bool negative = false;
            if (!toInteger(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max(), s, u,
                           negative))
                return MC_INVALID_VALUE_FOR_VR;
            text = formatNumber(Number::fromSigned(s));
        } else if (vr == EVR_DS) {
            // Only a Real may lose digits to fit. An integer of 17 digits is refused, as rounding
            // it would change the value unnoticed.
            text = value.kind == Number::Real ? formatDecimal(value.d) : formatNumber(value);
            if (text.size() > 16)
                return MC_INVALID_VALUE_FOR_VR;
        } else {
            text = formatNumber(value);
        }
        // The two writers call each other without looping: text VRs are finished in writeText,
        // which returns here only for the others.
        return writeText(entry, element, text.c_str(), append);
    }

    // Check the value fits before the old values are touched.
    int64_t s = 0;
    uint64_t u = 0;
    bool negative = false;
    bool fits = true;
    switch (vr) {
    case EVR_US:
        fits = toInteger(value, 0, 0xFFFF, s, u, negative);
        break;
    case EVR_SS:
        fits =
            toInteger(value, std::numeric_limits<int16_t>::min(), std::numeric_limits<int16_t>::max(), s, u, negative);
        break;
    case EVR_UL:
    case EVR_AT:
        fits = toInteger(value, 0, 0xFFFFFFFFu, s, u, negative);
        break;
    case EVR_SL:
        fits =
            toInteger(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max(), s, u, negative);
        break;
    case EVR_UV:
        fits = toInteger(value, 0, std::numeric_limits<uint64_t>::max(), s, u, negative);
        break;
    case EVR_SV:
        fits =
            toInteger(value, std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max(), s, u, negative);
        break;
    case EVR_FL: {
        const double d = toReal(value);
        // Checked before the cast to float, which is undefined beyond its range. Lost precision is
        // accepted: 0.1 is stored as the nearest float.
        fits = std::isfinite(d) && std::fabs(d) <= std::numeric_limits<float>::max();
        break;
    }
    case EVR_FD:
        fits = std::isfinite(toReal(value));
        break;
    default:
        return MC_INCOMPATIBLE_VR;
    }
    if (!fits)
        return MC_INVALID_VALUE_FOR_VR;

    // Appending writes just behind the last value: with two values present the new one goes to
    // position 2. Replacing clears first, so that no old value survives behind position 0.
    unsigned long pos = append ? count : 0;
    if (!append)
        clearValues(element);
    OFCondition ok = EC_Normal;
    switch (vr) {
    case EVR_US:
        ok = element->putUint16(static_cast<Uint16>(u), pos);
        break;
    case EVR_SS:
        ok = element->putSint16(static_cast<Sint16>(s), pos);
        break;
    case EVR_UL:
        ok = element->putUint32(static_cast<Uint32>(u), pos);
        break;
    case EVR_SL:
        ok = element->putSint32(static_cast<Sint32>(s), pos);
        break;
    case EVR_UV:
        ok = static_cast<DcmUnsigned64bitVeryLong*>(element)->putUint64(u, pos);
        break;
    case EVR_SV:
        ok = static_cast<DcmSigned64bitVeryLong*>(element)->putSint64(s, pos);
        break;
    case EVR_FL:
        ok = element->putFloat32(static_cast<Float32>(toReal(value)), pos);
        break;
    case EVR_FD:
        ok = element->putFloat64(toReal(value), pos);
        break;
    case EVR_AT:
        ok = element->putTagVal(DcmTagKey(static_cast<Uint16>(u >> 16), static_cast<Uint16>(u & 0xFFFF)), pos);
        break;
    // Not reached, as the switch above has already returned for any other VR.
    default:
        break;
    }
    Registry::instance().unmarkNoValue(element);
    return ok.good() ? MC_NORMAL_COMPLETION : MC_INVALID_VALUE_FOR_VR;
}

MC_STATUS writeText(ObjectEntry& entry, DcmElement* element, const char* text, bool append)
{
    if (!text)
        return MC_NULL_POINTER_PARM;
    const DcmEVR vr = elementVr(element);
    // The whole text is checked before the element is touched, so a bad number in the middle of a
    // list leaves the old values in place.
    if ((vr == EVR_IS || vr == EVR_DS) && !isNumberText(text, vr == EVR_IS))
        return MC_INVALID_VALUE_FOR_VR;
    if (isTextVr(vr)) {
        DcmByteString* string = static_cast<DcmByteString*>(element);
        const unsigned long count = valueCount(element);
        OFCondition ok;
        // Has to be read before the write, as the mark is removed afterwards. It separates an
        // element holding an empty value from one that has never been given any.
        const bool zeroLengthValue = count == 0 && !Registry::instance().hasNoValueMark(element);
        // Appending "B" to "A" gives "A\B". Appended to an element marked as having no value, "B"
        // simply becomes the first value through the last branch.
        if (append && count > 0) {
            if (isSingleValueVr(vr))
                return MC_ATTRIBUTE_HAS_VALUES;
            ok = string->putOFStringAtPos(OFString(text), count);
        } else if (append && zeroLengthValue && !isSingleValueVr(vr)) {
            // A zero-length value is an empty first value: "\ISO 2022 IR 87".
            ok = string->putString((std::string("\\") + text).c_str());
        } else {
            ok = string->putString(text);
        }
        Registry::instance().unmarkNoValue(element);
        return ok.good() ? MC_NORMAL_COMPLETION : MC_INVALID_VALUE_FOR_VR;
    }
    if (vr == EVR_SQ || isBulkVr(vr))
        return MC_INCOMPATIBLE_VR;
    Number n;
    if (vr == EVR_AT) {
        uint64_t tag = 0;
        if (!parseTagText(text, tag))
            return MC_INVALID_VALUE_FOR_VR;
        n = Number::fromUnsigned(tag);
    } else if (!parseNumber(text, n)) {
        return MC_INVALID_VALUE_FOR_VR;
    }
    return writeNumber(entry, element, n, append);
}

MC_STATUS writeItem(ObjectEntry&, DcmElement* element, int itemId, bool append)
{
    if (elementVr(element) != EVR_SQ)
        return MC_INCOMPATIBLE_VR;
    Registry& registry = Registry::instance();
    ObjectEntry* item = nullptr;
    const MC_STATUS status = registry.lookupItem(itemId, item);
    if (status != MC_NORMAL_COMPLETION)
        return status;
    // The registry entry owns an item only until it is placed in a sequence, so an empty owner
    // means it already belongs to a tree and cannot be placed twice.
    if (!item->owner)
        return MC_ITEM_IN_USE;
    // An item cannot become a value inside itself.
    for (DcmObject* p = element; p; p = p->getParent())
        if (p == item->data)
            return MC_ITEM_IN_USE;
    DcmSequenceOfItems* sequence = static_cast<DcmSequenceOfItems*>(static_cast<DcmObject*>(element));
    // Comes after all the checks, so that a refused item does not cost the sequence its old ones.
    if (!append)
        clearValues(element);
    DcmItem* data = static_cast<DcmItem*>(item->owner.get());
    // Ownership passes only once the insert has succeeded. Releasing before it would leak the item
    // on failure, and not releasing after it would free the item twice.
    if (sequence->insert(data).bad())
        return MC_SYSTEM_ERROR;
    item->owner.release(); // the sequence owns it now
    registry.unmarkNoValue(element);
    return MC_NORMAL_COMPLETION;
}

// Gives out an id for the item at a zero-based position. The sequence goes on owning the item, so
// writeItem refuses that id as long as the entry has no owner.
MC_STATUS readItem(DcmElement* element, unsigned long pos, int& itemId)
{
    if (elementVr(element) != EVR_SQ)
        return MC_INCOMPATIBLE_VR;
    DcmSequenceOfItems* sequence = static_cast<DcmSequenceOfItems*>(static_cast<DcmObject*>(element));
    DcmItem* item = itemAt(*sequence, pos);
    // A position past the last item ends up here, which lets a caller count upward until
    // MC_NO_MORE_VALUES.
    if (!item)
        return MC_NO_MORE_VALUES;
    itemId = Registry::instance().itemIdFor(item);
    return MC_NORMAL_COMPLETION;
}

} // namespace dicomkit
