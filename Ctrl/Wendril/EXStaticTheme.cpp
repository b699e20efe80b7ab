#include "Wendril/EXStaticTheme.h"

CEXStaticTheme::~CEXStaticTheme() = default;

void CEXStaticTheme::Empty() {}

// The theme has no contents in the registry file: it reads back default-constructed.
void CEXStaticTheme::Serialize(CArchive&, CEXResMngr*) {}

// Nothing of this theme scales.
void CEXStaticTheme::FitToZoom(float) {}
