#include "view2d/VUIOPTScoutLine.h"

CVUIOPTScoutLine::CVUIOPTScoutLine() : CVUIComponent(0) {}

CVUIOPTScoutLine::~CVUIOPTScoutLine() = default;
