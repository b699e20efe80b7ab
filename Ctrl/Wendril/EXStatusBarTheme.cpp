#include "Wendril/EXStatusBarTheme.h"

CEXStatusBarTheme::~CEXStatusBarTheme() = default;

void CEXStatusBarTheme::Empty() {}

// The theme has no contents in the registry file: it reads back default-constructed.
void CEXStatusBarTheme::Serialize(CArchive&, CEXResMngr*) {}

// Nothing of this theme scales.
void CEXStatusBarTheme::FitToZoom(float) {}
