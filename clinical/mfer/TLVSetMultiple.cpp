/*
 * Keeps any number of items of one tag in the order they were added. Text and parsed bytes both
 * reach the list through Append and AddTag, which sets m_count to the list's size. Reads go
 * through GetItem, whose bound check turns a position past the end into the "missing" result.
 */
#include "mfer/TLVSetMultiple.h"

#include "mfer/TLVBase.h"

#include <algorithm>

CTLVSetMultiple::CTLVSetMultiple(int tagId) : CTLVSet(tagId) {}

CTLVSetMultiple::~CTLVSetMultiple() = default;

int CTLVSetMultiple::AddTag(CTLVBase* item)
{
    if (item == nullptr)
        return -1;
    // The list owns the item from here, so the caller must not delete it. The result is the new
    // count, not a position: 1 for the first item.
    m_items.emplace_back(item);
    m_count = static_cast<UINT>(m_items.size());
    return static_cast<int>(m_count);
}

CTLVBase* CTLVSetMultiple::AddStringTag(int tag, const CString& text, BYTE)
{
    std::vector<BYTE> bytes(static_cast<size_t>(text.GetLength()));
    BytesOf(text, bytes.data());
    return Append(tag, -1, bytes.data(), static_cast<UINT>(bytes.size()));
}

CTLVBase* CTLVSetMultiple::ParseTLV(const BYTE* bytes, UINT available, int& consumed)
{
    return ParseItem(bytes, available, false, consumed);
}

const CTLVBase* CTLVSetMultiple::GetItem(UINT index) const
{
    return index < m_items.size() ? m_items[index].get() : nullptr;
}

int CTLVSetMultiple::GetTagValue(UINT position, BYTE byteOrder) const
{
    const CTLVBase* item = GetItem(position);
    if (item == nullptr)
        return -1;
    // The bytes 01 2C give 300 in big-endian order. An empty value gives 0, which differs from the
    // -1 of a missing item.
    return static_cast<int>(GetDatabyEndianity(item->GetValue(), static_cast<int>(std::min(item->GetLength(), 4U)),
                                                byteOrder));
}

CString CTLVSetMultiple::GetTagValueStr(UINT position, BYTE) const
{
    const CTLVBase* item = GetItem(position);
    return item != nullptr ? TextOf(item->GetValue(), item->GetLength()) : CString();
}

CTLVBase* CTLVSetMultiple::Append(int tag, int channel, const BYTE* bytes, UINT length)
{
    auto item = std::make_unique<CTLVBase>();
    item->SetTLV(tag, channel, length, bytes);
    // Taken before release() empties `item`. It stays valid when the vector grows, because only
    // the owning pointers move.
    CTLVBase* added = item.get();
    AddTag(item.release());
    return added;
}

CTLVBase* CTLVSetMultiple::ParseItem(const BYTE* bytes, UINT available, bool withChannel, int& consumed)
{
    int channel = -1;
    UINT header = 0;
    UINT length = 0;
    consumed = -1;
    if (!CTLVBase::DecodeHeader(bytes, available, withChannel, channel, header, length))
        return nullptr;
    // A two-byte header with a five-byte value moves the caller on by 7.
    consumed = static_cast<int>(header + length);
    return Append(bytes[0], channel, bytes + header, length);
}
