// The 3D tools' language texts: each text by its number, in English.
#pragma once

#include "base/TextTable.h"
#include "Gorvane_MLSupport/GorvaneMLSupportExport.h"

class GORVANE_MLSUPPORT_EXPORT CVGorvaneMLSupport : public CLanguageTexts<CVGorvaneMLSupport> {
public:
    static CTextTable& Texts();
};
