// The installed font families, as fontconfig knows them: one callback per family, in the order
// of their names, the way EnumFontFamilies hands them out.
#include "ui/Gdi.h"

#include <fontconfig/fontconfig.h>

#include <QString>

#include <algorithm>
#include <cwchar>
#include <memory>
#include <vector>

namespace font_families {

// The three deleters let unique_ptr release fontconfig's objects on every return path, early ones
// included.
struct PatternDeleter {
    void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};
struct ObjectSetDeleter {
    void operator()(FcObjectSet* o) const { FcObjectSetDestroy(o); }
};
struct FontSetDeleter {
    void operator()(FcFontSet* f) const { FcFontSetDestroy(f); }
};

// The first family name of every installed font, each once, sorted without regard to case.
std::vector<QString> Families()
{
    std::vector<QString> names;
    if (!FcInit()) return names;
    std::unique_ptr<FcPattern, PatternDeleter> pattern(FcPatternCreate());
    std::unique_ptr<FcObjectSet, ObjectSetDeleter> objects(FcObjectSetBuild(FC_FAMILY, nullptr));
    if (!pattern || !objects) return names;
    // An empty pattern matches every font; the null config stands for the current one.
    std::unique_ptr<FcFontSet, FontSetDeleter> fonts(FcFontList(nullptr, pattern.get(), objects.get()));
    if (!fonts) return names;
    for (int i = 0; i < fonts->nfont; ++i) {
        FcChar8* family = nullptr;
        // The string belongs to the pattern, so it is copied into a QString while fonts is still
        // alive.
        if (FcPatternGetString(fonts->fonts[i], FC_FAMILY, 0, &family) == FcResultMatch && family)
            names.push_back(QString::fromUtf8(reinterpret_cast<const char*>(family)));
    }
    // Names differing only in case are ordered by a < b, so equal strings end up side by side,
    // which std::unique below needs. "Arial" and "arial" would both stay in the list.
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        const int c = QString::compare(a, b, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a < b;
    });
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}

// size counts the terminator and must be at least 1: with 32, a 40-character name is cut to 31
// characters and out[31] becomes 0.
void CopyName(const QString& name, WCHAR* out, int size)
{
    const std::wstring w = name.toStdWString();
    const int n = std::min<int>(size - 1, static_cast<int>(w.size()));
    std::wmemcpy(out, w.c_str(), static_cast<std::size_t>(n));
    out[n] = 0;
}

} // namespace font_families

int EnumFontFamiliesW(HDC, LPCWSTR family, FONTENUMPROCW proc, LPARAM lParam)
{
    if (!proc) return 0;
    // Stays 1 when no family matches; otherwise the last callback's answer is returned.
    int result = 1;
    for (const QString& name : font_families::Families()) {
        // A null family lets every name through; a given one is compared without regard to case.
        if (family && name.compare(QString::fromWCharArray(family), Qt::CaseInsensitive) != 0) continue;
        ENUMLOGFONTW font{};
        font.elfLogFont.lfCharSet = DEFAULT_CHARSET;
        font.elfLogFont.lfWeight = FW_NORMAL;
        font_families::CopyName(name, font.elfLogFont.lfFaceName, LF_FACESIZE);
        font_families::CopyName(name, font.elfFullName, LF_FULLFACESIZE);
        font_families::CopyName(QStringLiteral("Regular"), font.elfStyle, LF_FACESIZE);
        TEXTMETRICW metrics{};
        result = proc(&font.elfLogFont, &metrics, TRUETYPE_FONTTYPE, lParam);
        if (!result) break;
    }
    return result;
}
