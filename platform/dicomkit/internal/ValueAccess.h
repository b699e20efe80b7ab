// Finding, creating, reading and writing attribute values of registry objects.
// Internal to the layer; callers hold the registry lock.
#pragma once

#include "dicomkit/McTypes.h"
#include "dicomkit/internal/Registry.h"

#include <dcmtk/dcmdata/dcelem.h>
#include <dcmtk/dcmdata/dcsequen.h>

#include <cstdint>
#include <string>

namespace dicomkit {

// Value representation codes both ways. Ambiguous dictionary entries (US or SS,
// OB or OW, ...) are reported as the first of their choices.
MC_VR toMcVr(DcmEVR vr);
DcmEVR toDcmEvr(MC_VR vr);  // EVR_UNKNOWN for a code that is not a value representation
bool isValidVr(int vr);
// The representation an element carries (pixel data reports OB or OW).
DcmEVR elementVr(const DcmElement* element);
bool isTextVr(DcmEVR vr);    // values are character strings
bool isSingleValueVr(DcmEVR vr);  // LT, ST, UT, UR: one value that may hold backslashes
bool isBulkVr(DcmEVR vr);    // OB, OW, OF, OD, OL, OV, UN: one block of bytes

// Dictionary value representation of a standard tag, or EVR_UNKNOWN when the
// dictionary does not know it. Ambiguous entries are made concrete.
DcmEVR dictionaryVr(uint32_t tag, const char* privateCreator = nullptr);
bool isAmbiguousDictionaryVr(uint32_t tag, const char* privateCreator = nullptr);
// The number of entries of the dictionary, which tells whether an answer kept is still its own.
int dictionaryEntries();
// dictionaryVr of a standard tag, from the answer kept on this thread when it was given while
// the dictionary had that many entries (no lock), else asked again.
DcmEVR dictionaryVrAtSize(uint32_t tag, int entries);

// The tag of an element or item as one number, group first.
uint32_t tagNumber(const DcmObject& object);
// The element of a tag in the object, or null.
DcmElement* findElement(const ObjectEntry& entry, uint32_t tag);
// The same in one container (a data set, meta header or item); null for a null container.
DcmElement* findElementIn(DcmItem* container, uint32_t tag);
// The element, created from the dictionary when absent (MC_INVALID_TAG when it
// cannot be). `created` tells whether it was made now.
MC_STATUS findOrCreate(ObjectEntry& entry, uint32_t tag, const char* privateCreator,
                       DcmElement*& element, bool* created = nullptr);
// Inserts a new element of the given representation; fails when the tag is present.
MC_STATUS createElement(ObjectEntry& entry, uint32_t tag, DcmEVR vr, const char* privateCreator,
                        DcmElement*& element);
// Removes an element from its container and deletes it.
void deleteElement(ObjectEntry& entry, DcmElement* element);

// Private attributes: the tag of (creator, odd group, element byte) after finding
// the creator's block (reserving a free one when `reserve` is set, PS3.5 7.8).
MC_STATUS checkPrivateName(const char* creator, uint16_t group);
MC_STATUS resolvePrivate(ObjectEntry& entry, const char* creator, uint16_t group, uint8_t elementByte,
                         bool reserve, uint32_t& tag, bool* reservedNow = nullptr);
// Removes the creator element of a block reserved by resolvePrivate whose use failed.
void releasePrivateBlock(ObjectEntry& entry, const char* creator, uint16_t group);
// The creator element of the block in the group, or null.
DcmElement* findPrivateCreator(const ObjectEntry& entry, const char* creator, uint16_t group);

// Number of values: items of a sequence, 1 for a non-empty block of bytes.
unsigned long valueCount(DcmElement* element);
// Whether the attribute has at least one value (cheaper than counting them).
bool hasValues(DcmElement* element);
// Status for an attribute without values: zero-length or no value at all.
MC_STATUS emptyStatus(const DcmElement* element);

// A number read from or written to an attribute.
struct Number {
    enum Kind { Signed, Unsigned, Real } kind = Signed;
    int64_t s = 0;
    uint64_t u = 0;
    double d = 0;
    static Number fromSigned(int64_t v) { Number n; n.kind = Signed; n.s = v; return n; }
    static Number fromUnsigned(uint64_t v) { Number n; n.kind = Unsigned; n.u = v; return n; }
    static Number fromReal(double v) { Number n; n.kind = Real; n.d = v; return n; }
};

MC_STATUS readNumber(DcmElement* element, unsigned long pos, Number& value);
MC_STATUS readText(DcmElement* element, unsigned long pos, std::string& value);
// Writes one value at `pos`; pos == count appends; `replaceAll` first clears the values.
MC_STATUS writeNumber(ObjectEntry& entry, DcmElement* element, const Number& value, bool append);
MC_STATUS writeText(ObjectEntry& entry, DcmElement* element, const char* text, bool append);
// Makes a stand-alone item a value of a sequence.
MC_STATUS writeItem(ObjectEntry& entry, DcmElement* element, int itemId, bool append);
// The id of the item at `pos` of a sequence.
MC_STATUS readItem(DcmElement* element, unsigned long pos, int& itemId);

// Clears the values of an element (zero-length), forgetting items inside it.
void clearValues(DcmElement* element);

// Parses a whole text (blanks around it allowed) as a number.
bool parseNumber(const std::string& text, Number& value);

} // namespace dicomkit
