#include "Wendril/EXPropertySheetTheme.h"

CEXPropertySheetTheme::~CEXPropertySheetTheme() = default;

void CEXPropertySheetTheme::Empty() {}

// The theme has no contents in the registry file: it reads back default-constructed.
void CEXPropertySheetTheme::Serialize(CArchive&, CEXResMngr*) {}

// Nothing of this theme scales.
void CEXPropertySheetTheme::FitToZoom(float) {}
