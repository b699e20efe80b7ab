#include "otf/VUIOTFPreset.h"

CVUIOTFPreset::CVUIOTFPreset(CWnd* parent) : CVUIComponent(0), m_parentWindow(parent) {}
