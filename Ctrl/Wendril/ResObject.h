// The reading factory of the registry file: a new, default-constructed element or theme
// for a class code, or nothing for a code it does not make.
#pragma once

#include "Wendril/WendrilExport.h"
#include "base/Types.h"

#include <memory>

class CRFont;
class CRFontSet;
class IImage;
class ITheme;

// At most one member is set.
struct WENDRIL_EXPORT SResObject {
    SResObject();
    SResObject(SResObject&&) noexcept;
    SResObject& operator=(SResObject&&) noexcept;
    ~SResObject();

    explicit operator bool() const { return image || font || fontSet || theme; }

    std::unique_ptr<IImage> image;
    std::unique_ptr<CRFont> font;
    std::unique_ptr<CRFontSet> fontSet;
    std::unique_ptr<ITheme> theme;
};

WENDRIL_EXPORT SResObject CreateResObject(UINT classCode);
