#include "ui/detail/FontMapper.h"

#include <QFont>
#include <QFontInfo>
#include <QHash>

#include <mutex>

namespace ui::detail {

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
    // Faces of the Windows user interface without a metric twin here: the plain sans face.
    static const char* const uiFaces[] = {"", "ms sans serif", "ms shell dlg", "ms shell dlg 2",
                                          "microsoft sans serif", "system", "segoe ui"};
    QString asked = face.trimmed();
    for (const char* f : uiFaces)
        if (key == QLatin1String(f)) asked = QStringLiteral("sans-serif");
    QFont probe(asked);
    probe.setPixelSize(12);
    const QString family = QFontInfo(probe).family();
    cache.insert(key, family.isEmpty() ? asked : family);
    return cache.value(key);
}

}  // namespace ui::detail
