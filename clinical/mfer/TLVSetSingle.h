// A tag set that holds at most one item: a single-valued tag.
#pragma once

#include "mfer/TLVSet.h"

#include <memory>

class CTLVSetSingle : public CTLVSet {
public:
    explicit CTLVSetSingle(int tagId = -1);
    ~CTLVSetSingle() override;

    int AddTag(CTLVBase* item) override;
    int SetStringTag(int tag, const CString& text, BYTE byteOrder) override;
    int IsMultipleTag() const override { return 0; }
    CTLVBase* ParseTLV(const BYTE* bytes, UINT available, int& consumed) override;
    UINT GetItemCount() const override { return m_item ? 1 : 0; }
    const CTLVBase* GetItem(UINT index) const override { return index == 0 ? m_item.get() : nullptr; }

    virtual int GetTagValue(BYTE byteOrder) const { return -1; }
    virtual CString GetTagValueStr(BYTE byteOrder) const { return CString(); }

    CTLVBase* GetTag() const { return m_item.get(); }
    void ReleaseTLV();

protected:
    // The held item with this content, made on first use; the same item again later.
    CTLVBase* Hold(int tag, const BYTE* bytes, UINT length);
    // Byte 0 of the value; -1 without an item or value.
    int FirstByte() const;

private:
    std::unique_ptr<CTLVBase> m_item;
};
