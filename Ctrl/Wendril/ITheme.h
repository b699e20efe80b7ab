// The abstract theme of one control kind. Concrete themes are plain classes with public
// fields; they borrow the images, fonts and colours of their registry and own nothing.
#pragma once

#include "Wendril/WendrilExport.h"

class CArchive;
class CEXResMngr;

class WENDRIL_EXPORT ITheme {
public:
    virtual ~ITheme() = default;
    // Returns the theme to an empty state (most themes have nothing to empty).
    virtual void Empty() = 0;
    // The theme's own contents after the record header the registry writes.
    virtual void Serialize(CArchive& ar, CEXResMngr* resMngr) = 0;
    // Scales the theme's own pixel sizes; a zoom of exactly 1.0 leaves them as they are.
    virtual void FitToZoom(float zoom) = 0;

protected:
    ITheme() = default;
    // Copying a theme copies nothing of this base.
    ITheme(const ITheme&) = default;
    ITheme& operator=(const ITheme&) = default;
};
