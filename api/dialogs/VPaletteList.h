// The pseudo-colour dialog's palette list: the palettes in order, owned by the list, with the
// storage stream they travel in (the user profile's bytes and the library's built-in set).
#pragma once

#include "api/dialogs/VPaletteObject.h"
#include "api/host/CorbantExport.h"
#include "base/CString.h"
#include "base/Types.h"
#include "ui/WinDef.h"

#include <memory>
#include <vector>

class CORBANT_EXPORT CVPaletteList {
public:
    static constexpr UINT kBuiltInResource = 30067;

    // Reads a palette stream. The count and every title length are bounded by the bytes that
    // are left, reading stops at the first palette that does not fit, and what was read stays.
    // Returns the palettes read; error is set when the stream ended early or was damaged.
    static std::vector<std::unique_ptr<CVPaletteObject>> ReadStream(const BYTE* data, size_t size,
                                                                    bool* error = nullptr);
    // The count and every palette with a wide title; false when the archive refused.
    static bool WriteStream(const std::vector<const CVPaletteObject*>& palettes, std::vector<BYTE>& bytes);
    // The library's own palettes (resource "PAL" 30067 of the imaging library).
    static std::vector<std::unique_ptr<CVPaletteObject>> ReadBuiltIn();

    int GetCount() const { return static_cast<int>(m_palettes.size()); }
    CVPaletteObject* GetAt(int index);
    const std::vector<std::unique_ptr<CVPaletteObject>>& Palettes() const { return m_palettes; }
    // Takes the given palettes in place of the list's when there is at least one.
    bool Replace(std::vector<std::unique_ptr<CVPaletteObject>> palettes);

    // The entries of the first palette with that title; null when none has it.
    RGBQUAD* GetPalette(const CString& name);
    // The name itself when no palette has it, else "name_N" with the least free N from 0.
    CString GetNewPaletteName(const CString& name) const;
    // With entries, mode 0 overwrites the palette of that title (0 when none has it) and mode 1
    // appends one (1); without entries the first palette of that title goes (1 when one went).
    int SavePaletteChangeToList(int mode, const CString& name, const RGBQUAD* entries);
    void RemovePalette() { m_palettes.clear(); }

    // Mask mode 1 paints lower..upper (inclusive) in the colour, mode 2 every entry outside it.
    static void ApplyMask(RGBQUAD* entries, int mode, int lower, int upper, COLORREF colour);

private:
    bool HasTitle(const CString& name) const;

    std::vector<std::unique_ptr<CVPaletteObject>> m_palettes;
};

// The built-in palette stream (narrow titles), as the library keeps it.
CORBANT_EXPORT const std::vector<BYTE>& CorbantBuiltInPaletteStream();
