// One sequence item: either owns its toolkit item or only looks at an item that
// belongs to a sequence (borrowed).
#pragma once

#include "Ambrel/AmbrelExport.h"
#include "Ambrel/DcmObjectCommon.h"

class AMBREL_EXPORT CDcmItem : public CDcmObjectCommon {
public:
    explicit CDcmItem(int bBorrowed = 0) : m_bBorrowed(bBorrowed) {}
    ~CDcmItem() override;

    // A new empty item of the named item type; an item of its own is freed first.
    DCMRESULT Create(const CString& itemName);
    // Attaches an existing item; its own (0008,0005) decides its character-set code,
    // else the given code (that of the object it was read from).
    DCMRESULT SetId(int itemId, int nNLS);

    int IsBorrowed() const { return m_bBorrowed; }

protected:
    bool OwnsItem() const { return m_nId != 0 && m_bBorrowed == 0; }

    int m_bBorrowed = 0;
};
