#include "otf/VUIOTFShade.h"

CVUIOTFShade::CVUIOTFShade(CWnd* parent) : CVUIComponent(0), m_parentWindow(parent) {}
