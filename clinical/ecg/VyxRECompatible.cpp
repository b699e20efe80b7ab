#include "ecg/VyxRECompatible.h"

VyxRECompatible::VyxRECompatible(VyxLog* parent, int inheritPrefix, LPCTSTR prefix)
    : VyxLog(parent, inheritPrefix, prefix)
{
}

VyxRECompatible::~VyxRECompatible() = default;

int VyxRECompatible::OpenFDAFromXml(VyxREFile*, VyxXml&) { return 0; }

int VyxRECompatible::SaveFDA(VyxREFile*, LPCTSTR) { return 0; }
