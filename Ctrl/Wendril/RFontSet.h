// Four registered fonts, one per control state (normal, hover, pressed, disabled). The set
// keeps the fonts' registry ids and the fonts they resolved to; it owns none of them. Final:
// its destructor is not virtual, so an owner deleting it must never hold a derived set.
#pragma once

#include "Wendril/WendrilExport.h"
#include "base/Types.h"

class CArchive;
class CEXResMngr;
class CRFont;

class WENDRIL_EXPORT CRFontSet final {
public:
    enum { STATE_COUNT = 4 };

    CRFontSet() = default;
    CRFontSet(const CRFontSet&) = default;
    CRFontSet& operator=(const CRFontSet&) = default;

    void SetFontID(int state, UINT id);
    UINT GetFontID(int state) const;
    void SetFont(int state, CRFont* font);
    // The font of a control state; null for a state outside 0 to 3 or an unresolved slot.
    CRFont* GetFont(int state) const;
    // Looks up each slot's id in the registry.
    void ResolveFonts(const CEXResMngr* resMngr);

    virtual int Serialize(CArchive& ar, CEXResMngr* resMngr);

private:
    UINT m_fontIds[STATE_COUNT] = {0, 0, 0, 0};
    CRFont* m_fonts[STATE_COUNT] = {nullptr, nullptr, nullptr, nullptr};
};
