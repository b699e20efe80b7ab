// The string table of the 2D view plug-in: its captions, tooltips and messages by number.
#pragma once

#include "base/TextTable.h"

class CV2DMLSupport : public CLanguageTexts<CV2DMLSupport> {
public:
    static CTextTable& Texts();
};
