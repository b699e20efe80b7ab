#include "Wendril/EXHeaderCtrlTheme.h"

CEXHeaderCtrlTheme::~CEXHeaderCtrlTheme() = default;

void CEXHeaderCtrlTheme::Empty() {}

// The theme has no contents in the registry file: it reads back default-constructed.
void CEXHeaderCtrlTheme::Serialize(CArchive&, CEXResMngr*) {}

// Nothing of this theme scales.
void CEXHeaderCtrlTheme::FitToZoom(float) {}
