// One named pseudo-colour palette of 256 entries, stored as its title (an archive string)
// and the red, green and blue bytes of every entry.
#pragma once

#include "api/host/CorbantExport.h"
#include "base/CString.h"
#include "ui/WinDef.h"

#include <array>

class CArchive;

class CORBANT_EXPORT CVPaletteObject {
public:
    static constexpr int kEntries = 256;
    static constexpr int kStoredBytes = kEntries * 3;

    CVPaletteObject() = default;
    CVPaletteObject(const CString& title, const RGBQUAD* entries);

    void SetTitle(const CString& title) { m_title = title; }
    const CString& GetTitle() const { return m_title; }
    void SetPalette(const RGBQUAD* entries);
    RGBQUAD* GetPalette() { return m_palette.data(); }
    const RGBQUAD* GetPalette() const { return m_palette.data(); }

    // Storing writes a wide title; loading reads either form and leaves the reserved bytes as
    // they were. A short stream raises the archive's end-of-file exception and leaves this
    // palette as it was.
    void Serialize(CArchive& ar);

private:
    std::array<RGBQUAD, kEntries> m_palette{};
    CString m_title;
};
