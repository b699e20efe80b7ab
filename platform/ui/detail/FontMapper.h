// Turns the font faces that Windows programs name into faces installed here.
#pragma once

#include <QString>

namespace ui::detail {

// The installed family that fontconfig chooses for a face name (cached per name).
QString MapFontFace(const QString& face);

// Whether a face name names the bold cut of its family ("Tahoma Bold"), as Windows matches
// full font names: the family found for it is then drawn bold.
bool FaceNamesBold(const QString& face);

}  // namespace ui::detail
