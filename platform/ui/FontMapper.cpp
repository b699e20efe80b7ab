#include "ui/detail/FontMapper.h"

#include <QFont>
#include <QFontInfo>
#include <QHash>

#include <mutex>

namespace ui::detail {

namespace {

// The face asked of fontconfig for a Windows face. Fontconfig has no alias for Tahoma and gives
// DejaVu Sans, which sets a text about 16% wider than Tahoma: labels laid out for Tahoma were cut
// short. DejaVu Sans Condensed is Tahoma's near twin in width (as DejaVu Sans is Verdana's). The
// Windows interface faces without a twin here take the plain sans face.
QString FaceToAsk(const QString& key, const QString& face)
{
    struct Twin {
        const char* windows;
        const char* here;
    };
    static const Twin twins[] = {{"tahoma", "DejaVu Sans Condensed"},
                                 {"tahoma bold", "DejaVu Sans Condensed"},
                                 {"ms shell dlg 2", "DejaVu Sans Condensed"},
                                 {"", "sans-serif"},
                                 {"ms sans serif", "sans-serif"},
                                 {"ms shell dlg", "sans-serif"},
                                 {"microsoft sans serif", "sans-serif"},
                                 {"system", "sans-serif"},
                                 {"segoe ui", "sans-serif"}};
    for (const Twin& twin : twins)
        if (key == QLatin1String(twin.windows)) return QString::fromLatin1(twin.here);
    return face;
}

} // namespace

// Qt matches faces through fontconfig here, so aliases such as Arial to Liberation Sans and
// the fallback for faces not installed follow the system's font configuration.
QString MapFontFace(const QString& face)
{
    static std::mutex mutex;
    static QHash<QString, QString> cache;
    std::lock_guard lock(mutex);
    const QString key = face.trimmed().toLower();
    auto it = cache.find(key);
    if (it != cache.end()) return *it;
    const QString asked = FaceToAsk(key, face.trimmed());
    QFont probe(asked);
    probe.setPixelSize(12);
    const QString family = QFontInfo(probe).family();
    cache.insert(key, family.isEmpty() ? asked : family);
    return cache.value(key);
}

bool FaceNamesBold(const QString& face)
{
    return face.trimmed().endsWith(QLatin1String(" bold"), Qt::CaseInsensitive);
}

}  // namespace ui::detail
