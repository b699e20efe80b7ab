#include "api/instance/VRareText.h"

namespace {

bool InPlace(std::uintptr_t bits)
{
    return (bits & 1U) != 0;
}

CString* Heap(std::uintptr_t bits)
{
    return reinterpret_cast<CString*>(bits);
}

int InPlaceLength(std::uintptr_t bits)
{
    return static_cast<int>((bits & 0xFFU) >> 1);
}

// The bits of a text held in place; 0 when it does not fit there (too long, or a character
// beyond ASCII or a zero).
template <int Room>
std::uintptr_t PackInPlace(std::wstring_view text)
{
    static_assert(Room < static_cast<int>(sizeof(std::uintptr_t)), "the characters and the length share the room");
    if (text.empty() || text.size() > static_cast<size_t>(Room))
        return 0;
    std::uintptr_t bits = (static_cast<std::uintptr_t>(text.size()) << 1) | 1U;
    for (size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned long>(text[i]);
        if (c == 0 || c >= 0x80)
            return 0;
        bits |= static_cast<std::uintptr_t>(c) << (8 * (i + 1));
    }
    return bits;
}

CString UnpackInPlace(std::uintptr_t bits)
{
    const int length = InPlaceLength(bits);
    CString text;
    wchar_t* out = text.GetBufferSetLength(length);
    for (int i = 0; i < length; ++i)
        out[i] = static_cast<wchar_t>((bits >> (8 * (i + 1))) & 0xFFU);
    text.ReleaseBuffer(length);
    return text;
}

} // namespace

const CString& CVRareText::Get() const
{
    const std::uintptr_t bits = m_bits.load(std::memory_order_acquire);
    if (bits == 0)
        return EmptyText();
    if (!InPlace(bits))
        return *Heap(bits);
    // A reader asks for the text as a CString: it becomes one. Another reader may have made it
    // meanwhile; then that one stands.
    auto* made = new CString(UnpackInPlace(bits));
    std::uintptr_t expected = bits;
    if (m_bits.compare_exchange_strong(expected, reinterpret_cast<std::uintptr_t>(made), std::memory_order_acq_rel,
                                       std::memory_order_acquire))
        return *made;
    delete made;
    return *Heap(expected);
}

int CVRareText::GetLength() const
{
    const std::uintptr_t bits = m_bits.load(std::memory_order_acquire);
    if (bits == 0)
        return 0;
    return InPlace(bits) ? InPlaceLength(bits) : Heap(bits)->GetLength();
}

void CVRareText::Empty()
{
    // A writer has the field to itself: no exchange, which a record's seventy fields would each
    // pay on its way out.
    const std::uintptr_t bits = m_bits.load(std::memory_order_acquire);
    if (bits == 0)
        return;
    m_bits.store(0, std::memory_order_relaxed);
    if (!InPlace(bits))
        delete Heap(bits);
}

void CVRareText::Assign(std::wstring_view text)
{
    const std::uintptr_t bits = m_bits.load(std::memory_order_acquire);
    if (text.empty()) {
        Empty();
        return;
    }
    // A text that became a CString stays one, so that a reader's reference to it follows it.
    if (bits != 0 && !InPlace(bits)) {
        *Heap(bits) = CString(text);
        return;
    }
    if (const std::uintptr_t packed = PackInPlace<kInPlace>(text)) {
        m_bits.store(packed, std::memory_order_release);
        return;
    }
    m_bits.store(reinterpret_cast<std::uintptr_t>(new CString(text)), std::memory_order_release);
}

void CVRareText::Set(CString text)
{
    const std::uintptr_t bits = m_bits.load(std::memory_order_acquire);
    if (text.IsEmpty()) {
        Empty();
        return;
    }
    if (bits != 0 && !InPlace(bits)) {
        *Heap(bits) = std::move(text);
        return;
    }
    if (const std::uintptr_t packed = PackInPlace<kInPlace>(std::wstring_view(text.str()))) {
        m_bits.store(packed, std::memory_order_release);
        return;
    }
    m_bits.store(reinterpret_cast<std::uintptr_t>(new CString(std::move(text))), std::memory_order_release);
}

void CVRareText::CopyFrom(const CVRareText& other)
{
    const std::uintptr_t bits = other.m_bits.load(std::memory_order_acquire);
    if (bits == 0 || InPlace(bits)) {
        Empty();
        m_bits.store(bits, std::memory_order_release);
        return;
    }
    Set(*Heap(bits));
}

const CString& CVRareText::EmptyText()
{
    static const CString empty;
    return empty;
}
