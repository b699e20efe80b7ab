#include "Wendril/EXPropertyPageTheme.h"

CEXPropertyPageTheme::~CEXPropertyPageTheme() = default;

void CEXPropertyPageTheme::Empty() {}

// The theme has no contents in the registry file: it reads back default-constructed.
void CEXPropertyPageTheme::Serialize(CArchive&, CEXResMngr*) {}

// Nothing of this theme scales.
void CEXPropertyPageTheme::FitToZoom(float) {}
