// The command-line splitter of the report manager's hand-over.
#pragma once

#include "base/Types.h"

// Splits text in place at each separator (overwritten with a terminator), at most maxCount
// tokens into tokens[]. Text that begins with "-s" is one token: the rest after the blanks
// that follow the switch. The count of tokens; 0 when the first token is empty (or "-s" is
// followed by nothing), -1 without text.
int SplitCommandLine(wchar_t* text, wchar_t separator, int maxCount, wchar_t** tokens);
