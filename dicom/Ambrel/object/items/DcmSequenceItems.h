// Sequence items as the values of sequence attributes: the toolkit item of an item that was
// set belongs to the sequence from then on; an item read is attached to the sequence's item
// (borrowed) and takes its own (0008,0005), else the code of this object.
#pragma once

#include "Ambrel/AmbrelExport.h"
#include "Ambrel/object/handle/DcmAttributeName.h"
#include "Ambrel/object/handle/DcmObjectHandle.h"
#include "base/CString.h"

class CDcmItem;

class AMBREL_EXPORT DcmSequenceItems {
public:
    explicit DcmSequenceItems(const DcmObjectHandle& object) : m_object(object) {}

    DCMRESULT SetValue(unsigned long tag, CDcmItem* item);
    DCMRESULT SetNextValue(unsigned long tag, CDcmItem* item);
    DCMRESULT GetValue(unsigned long tag, CDcmItem* item);
    DCMRESULT GetNextValue(unsigned long tag, CDcmItem* item);
    // A new empty item of the named item type put into the sequence as its first (replacing
    // all) or next item; a failure frees it again.
    DCMRESULT CreateItem(unsigned long tag, const CString& itemName, CDcmItem* item);
    DCMRESULT CreateNextItem(unsigned long tag, const CString& itemName, CDcmItem* item);

    // The same for any attribute, standard or private.
    DCMRESULT SetItem(const DcmAttributeName& name, bool next, CDcmItem* item);
    DCMRESULT GetItem(const DcmAttributeName& name, bool next, CDcmItem* item);
    DCMRESULT MakeItem(const DcmAttributeName& name, bool next, const CString& itemName, CDcmItem* item);

private:
    DcmObjectHandle m_object;
};
