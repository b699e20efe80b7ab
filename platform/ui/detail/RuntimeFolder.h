// Folders of the user's own below the runtime folder, for what programs of the user share.
#pragma once

#include <string>

namespace ui::detail {

// $XDG_RUNTIME_DIR/name (else /tmp/name-<uid>), made with mode 0700 when missing; empty when
// it cannot be made or belongs to someone else.
std::string RuntimeSubfolder(const char* name);

} // namespace ui::detail
