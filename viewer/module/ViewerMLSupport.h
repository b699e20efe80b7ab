// The string table of the viewer library: its language texts by number.
#pragma once

#include "base/TextTable.h"
#include "viewer/module/HalvexExport.h"

class HALVEX_EXPORT CVViewerMLSupport : public CLanguageTexts<CVViewerMLSupport> {
public:
    static CTextTable& Texts();
};
