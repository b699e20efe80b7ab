#include "ui/detail/FontMapper.h"

#include <fontconfig/fontconfig.h>

#include <QHash>
#include <mutex>

namespace ui::detail {
namespace {

QString AskFontconfig(const QString& face)
{
    const QByteArray name = face.isEmpty() ? QByteArray("sans-serif") : face.toUtf8();
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(name.constData()));
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    QString family;
    FcChar8* value = nullptr;
    if (match && FcPatternGetString(match, FC_FAMILY, 0, &value) == FcResultMatch)
        family = QString::fromUtf8(reinterpret_cast<const char*>(value));
    if (match) FcPatternDestroy(match);
    FcPatternDestroy(pattern);
    return family.isEmpty() ? face : family;
}

}  // namespace

QString MapFontFace(const QString& face)
{
    static std::mutex mutex;
    static QHash<QString, QString> cache;
    std::lock_guard lock(mutex);
    const QString key = face.trimmed().toLower();
    auto it = cache.find(key);
    if (it != cache.end()) return *it;
    // Faces of the Windows user interface without a metric twin here: the plain sans face.
    static const char* const uiFaces[] = {"ms sans serif", "ms shell dlg", "ms shell dlg 2",
                                          "microsoft sans serif", "system", "segoe ui"};
    QString asked = face.trimmed();
    for (const char* f : uiFaces)
        if (key == QLatin1String(f)) asked = QStringLiteral("sans-serif");
    const QString family = AskFontconfig(asked);
    cache.insert(key, family);
    return family;
}

}  // namespace ui::detail
