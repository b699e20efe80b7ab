/*
 * Packs a text into one heap block, a 32-bit header followed by the characters and a zero, and
 * reads it back. Assign chooses the form and builds the block; copying duplicates a finished block
 * byte for byte, and the readers take length and form from the header before they touch the
 * characters. An empty text has no block at all, so code that reads the header must first rule out
 * null.
 */
#include "Ostrel/LAsciiText.h"

#include <cstdint>
#include <cstring>
#include <cwchar>
#include <stdexcept>

namespace asciitext {

using Header = std::uint32_t;
// The low 31 bits are left for the length: a wide text of 3 characters has the header 0x80000003,
// an ASCII one 0x00000003.
constexpr Header kWide = 0x80000000u;

Header HeaderOf(const unsigned char* block)
{
    // Copied out rather than read through a cast pointer, since the block is an array of bytes.
    // The block must not be null.
    Header header;
    std::memcpy(&header, block, sizeof(header));
    return header;
}

// Wide characters start right after the header, which keeps them aligned in a new[] block.
static_assert(sizeof(Header) % alignof(wchar_t) == 0, "wide characters follow the header aligned");

} // namespace asciitext

CLAsciiText::CLAsciiText(const CLAsciiText& other)
{
    *this = other;
}

CLAsciiText& CLAsciiText::operator=(const CLAsciiText& other)
{
    if (this == &other)
        return *this;
    if (!other.m_block) {
        m_block.reset();
        return *this;
    }
    const asciitext::Header header = asciitext::HeaderOf(other.m_block.get());
    const size_t length = header & ~asciitext::kWide;
    const size_t bytes = sizeof(asciitext::Header) + (length + 1) * ((header & asciitext::kWide) ? sizeof(wchar_t) : 1);
    // The old block goes only once the copy is complete, so a failed allocation throws and leaves
    // the target's text as it was.
    auto block = std::make_unique_for_overwrite<unsigned char[]>(bytes);
    std::memcpy(block.get(), other.m_block.get(), bytes);
    m_block = std::move(block);
    return *this;
}

void CLAsciiText::Set(const CString& text)
{
    Assign(text.GetString(), static_cast<size_t>(text.GetLength()));
}

// The length decides, not a terminator, so zero characters inside the text are kept. The old block
// lives until the last line, and an exception leaves it in place.
void CLAsciiText::Assign(const wchar_t* text, size_t length)
{
    if (length == 0) {
        m_block.reset();
        return;
    }
    // A longer length would run into the form bit of the header.
    if (length >= asciitext::kWide)
        throw std::length_error("text too long");
    // One pass without exits over the characters, which the compiler runs on vector registers.
    std::uint32_t any = 0;
    for (size_t i = 0; i < length; ++i)
        any |= static_cast<std::uint32_t>(text[i]);
    // The OR reaches 0x80 exactly when some character does: 'a' (0x61) with 0xE9 gives 0xE9, so
    // the text is stored wide.
    const bool ascii = any < 0x80;
    const asciitext::Header header = static_cast<asciitext::Header>(length) | (ascii ? 0 : asciitext::kWide);
    auto block = std::make_unique_for_overwrite<unsigned char[]>(sizeof(header) + (length + 1) * (ascii ? 1 : sizeof(wchar_t)));
    std::memcpy(block.get(), &header, sizeof(header));
    unsigned char* characters = block.get() + sizeof(header);
    if (ascii) {
        for (size_t i = 0; i < length; ++i)
            characters[i] = static_cast<unsigned char>(text[i]);
        characters[length] = 0;
    } else {
        std::memcpy(characters, text, length * sizeof(wchar_t));
        std::memset(characters + length * sizeof(wchar_t), 0, sizeof(wchar_t));
    }
    m_block = std::move(block);
}

int CLAsciiText::GetLength() const
{
    return m_block ? static_cast<int>(asciitext::HeaderOf(m_block.get()) & ~asciitext::kWide) : 0;
}

void CLAsciiText::AppendTo(std::wstring& out) const
{
    if (!m_block)
        return;
    const asciitext::Header header = asciitext::HeaderOf(m_block.get());
    const size_t length = header & ~asciitext::kWide;
    const unsigned char* characters = m_block.get() + sizeof(header);
    if (header & asciitext::kWide) {
        out.append(reinterpret_cast<const wchar_t*>(characters), length);
        return;
    }
    const size_t start = out.size();
    out.resize(start + length);
    for (size_t i = 0; i < length; ++i)
        out[start + i] = static_cast<wchar_t>(characters[i]);
}

CString CLAsciiText::Get() const
{
    std::wstring text;
    AppendTo(text);
    return CString(std::move(text));
}

bool CLAsciiText::operator==(const CLAsciiText& other) const
{
    // A text has one form (one byte a character exactly when all are ASCII): equal texts hold
    // equal blocks, whose headers, of the length and the form, agree first.
    if (!m_block || !other.m_block)
        return !m_block && !other.m_block;
    const asciitext::Header header = asciitext::HeaderOf(m_block.get());
    if (header != asciitext::HeaderOf(other.m_block.get()))
        return false;
    const size_t length = header & ~asciitext::kWide;
    // The terminators are left out; equal headers already fix where both texts end.
    const size_t bytes = sizeof(header) + length * ((header & asciitext::kWide) ? sizeof(wchar_t) : 1);
    return std::memcmp(m_block.get(), other.m_block.get(), bytes) == 0;
}

bool CLAsciiText::operator==(LPCWSTR text) const
{
    // A null pointer equals the empty text. The length stops at the first zero, so a held text
    // with a zero inside matches no plain string here.
    return text == nullptr ? IsEmpty() : Equals(text, std::wcslen(text));
}

bool CLAsciiText::operator==(const CString& text) const
{
    return Equals(text.GetString(), static_cast<size_t>(text.GetLength()));
}

bool CLAsciiText::Equals(const wchar_t* text, size_t length) const
{
    if (length != static_cast<size_t>(GetLength()))
        return false;
    // Two empty texts are equal, and returning here keeps the header read below off a null block.
    if (length == 0)
        return true;
    const asciitext::Header header = asciitext::HeaderOf(m_block.get());
    const unsigned char* characters = m_block.get() + sizeof(header);
    if (header & asciitext::kWide)
        return std::wmemcmp(reinterpret_cast<const wchar_t*>(characters), text, length) == 0;
    for (size_t i = 0; i < length; ++i)
        if (text[i] != static_cast<wchar_t>(characters[i]))
            return false;
    return true;
}
