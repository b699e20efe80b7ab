#include "api/dialogs/VPaletteObject.h"

#include "base/Archive.h"

#include <algorithm>

CVPaletteObject::CVPaletteObject(const CString& title, const RGBQUAD* entries) : m_title(title)
{
    SetPalette(entries);
}

void CVPaletteObject::SetPalette(const RGBQUAD* entries)
{
    if (entries == nullptr)
        return;
    std::copy(entries, entries + kEntries, m_palette.begin());
    for (RGBQUAD& entry : m_palette)
        entry.rgbReserved = 0;
}

void CVPaletteObject::Serialize(CArchive& ar)
{
    std::array<BYTE, kStoredBytes> bytes{};
    if (ar.IsStoring()) {
        for (int i = 0; i < kEntries; ++i) {
            bytes[static_cast<size_t>(i) * 3] = m_palette[static_cast<size_t>(i)].rgbRed;
            bytes[static_cast<size_t>(i) * 3 + 1] = m_palette[static_cast<size_t>(i)].rgbGreen;
            bytes[static_cast<size_t>(i) * 3 + 2] = m_palette[static_cast<size_t>(i)].rgbBlue;
        }
        ar << CStringW(m_title);
        ar.Write(bytes.data(), static_cast<UINT>(bytes.size()));
        return;
    }
    CStringW title;
    ar >> title;
    ar.EnsureRead(bytes.data(), static_cast<UINT>(bytes.size()));
    m_title = title;
    for (int i = 0; i < kEntries; ++i) {
        RGBQUAD& entry = m_palette[static_cast<size_t>(i)];
        entry.rgbRed = bytes[static_cast<size_t>(i) * 3];
        entry.rgbGreen = bytes[static_cast<size_t>(i) * 3 + 1];
        entry.rgbBlue = bytes[static_cast<size_t>(i) * 3 + 2];
    }
}
