// The MIME type that carries a clipboard format, shared by the clipboard and the OLE data.
#pragma once

#include "ui/Clipboard.h"

#include <QString>

namespace ui::detail {

QString MimeOfFormat(UINT format);

}  // namespace ui::detail
