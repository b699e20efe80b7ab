// The GDI+ stand-in of the layer, in the Gdiplus namespace.
#pragma once

#include "ui/GdiPlusBrush.h"
#include "ui/GdiPlusFont.h"
#include "ui/GdiPlusGraphics.h"
#include "ui/GdiPlusImage.h"
#include "ui/GdiPlusImageAttributes.h"
#include "ui/GdiPlusPath.h"
#include "ui/GdiPlusPen.h"
#include "ui/GdiPlusRegion.h"
#include "ui/GdiPlusStringFormat.h"
#include "ui/GdiPlusTypes.h"
