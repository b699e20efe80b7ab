// Turns the font faces that Windows programs name into faces installed here.
#pragma once

#include <QString>

namespace ui::detail {

// The installed family that fontconfig chooses for a face name (cached per name).
QString MapFontFace(const QString& face);

}  // namespace ui::detail
