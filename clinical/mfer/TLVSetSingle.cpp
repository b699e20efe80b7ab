/*
 * Holds at most one item and replaces it when another arrives. AddTag and ParseTLV swap in a new
 * item and delete the old one, while SetStringTag goes through Hold, which refills the same item.
 */
#include "mfer/TLVSetSingle.h"

#include "mfer/TLVBase.h"

#include <vector>

CTLVSetSingle::CTLVSetSingle(int tagId) : CTLVSet(tagId) {}

CTLVSetSingle::~CTLVSetSingle() = default;

int CTLVSetSingle::AddTag(CTLVBase* item)
{
    if (item == nullptr)
        return -1;
    // Deletes an earlier item, so pointers to it must be dropped beforehand.
    m_item.reset(item);
    m_count = 1;
    return 1;
}

int CTLVSetSingle::SetStringTag(int tag, const CString& text, BYTE)
{
    std::vector<BYTE> bytes(static_cast<size_t>(text.GetLength()));
    BytesOf(text, bytes.data());
    Hold(tag, bytes.data(), static_cast<UINT>(bytes.size()));
    return 1;
}

CTLVBase* CTLVSetSingle::ParseTLV(const BYTE* bytes, UINT available, int& consumed)
{
    int channel = -1;
    UINT header = 0;
    UINT length = 0;
    consumed = -1;
    if (!CTLVBase::DecodeHeader(bytes, available, false, channel, header, length))
        return nullptr;
    auto item = std::make_unique<CTLVBase>();
    item->SetTLV(bytes[0], -1, length, bytes + header);
    consumed = static_cast<int>(header + length);
    CTLVBase* held = item.get();
    AddTag(item.release());
    return held;
}

void CTLVSetSingle::ReleaseTLV()
{
    m_item.reset();
    m_count = 0;
}

CTLVBase* CTLVSetSingle::Hold(int tag, const BYTE* bytes, UINT length)
{
    if (!m_item) {
        m_item = std::make_unique<CTLVBase>();
        m_count = 1;
    }
    // Refilling the same item keeps pointers to it valid, but not pointers to its old value.
    m_item->SetTLV(tag, -1, length, bytes);
    return m_item.get();
}

int CTLVSetSingle::FirstByte() const
{
    // A present byte gives 0 to 255, so a stored 0 differs from the -1 for no value.
    return m_item && m_item->GetLength() > 0 ? m_item->GetValue()[0] : -1;
}
