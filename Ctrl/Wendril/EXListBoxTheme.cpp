#include "Wendril/EXListBoxTheme.h"

CEXListBoxTheme::~CEXListBoxTheme() = default;

void CEXListBoxTheme::Empty() {}

// The theme has no contents in the registry file: it reads back default-constructed.
void CEXListBoxTheme::Serialize(CArchive&, CEXResMngr*) {}

// Nothing of this theme scales.
void CEXListBoxTheme::FitToZoom(float) {}
