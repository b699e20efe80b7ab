// The library's start: its four report object classes registered with the drawing-object
// factory, and its own module kept for the XML templates among its resources.
#pragma once

#include "ecg/DraskenExport.h"

#include "base/Module.h"

class DRASKEN_EXPORT DraskenLibrary {
public:
    // The module whose resources hold the report templates.
    static HINSTANCE GetResourceModule();
    // Whether the report object classes were registered when the library was loaded.
    static int IsStarted();
};
