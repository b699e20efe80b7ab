// A tag set of any number of items, by position in the order of adding; also the set of
// every tag without a class of its own.
#pragma once

#include "mfer/TLVSet.h"

#include <memory>
#include <vector>

class CTLVSetMultiple : public CTLVSet {
public:
    explicit CTLVSetMultiple(int tagId = -1);
    ~CTLVSetMultiple() override;

    int AddTag(CTLVBase* item) override;
    CTLVBase* AddStringTag(int tag, const CString& text, BYTE byteOrder) override;
    CTLVBase* ParseTLV(const BYTE* bytes, UINT available, int& consumed) override;
    UINT GetItemCount() const override { return static_cast<UINT>(m_items.size()); }
    const CTLVBase* GetItem(UINT index) const override;

    // The whole item at the position as a number; -1 when there is none.
    virtual int GetTagValue(UINT position, BYTE byteOrder) const;
    // The item at the position as text; "" when there is none.
    virtual CString GetTagValueStr(UINT position, BYTE byteOrder) const;

protected:
    // A new item of this content, appended.
    CTLVBase* Append(int tag, int channel, const BYTE* bytes, UINT length);
    // Reads an item whose header carries a channel byte when `withChannel`.
    CTLVBase* ParseItem(const BYTE* bytes, UINT available, bool withChannel, int& consumed);

private:
    std::vector<std::unique_ptr<CTLVBase>> m_items;
};
