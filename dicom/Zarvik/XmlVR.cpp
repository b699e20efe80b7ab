#include "Zarvik/XmlVR.h"

namespace zarvik {

namespace {
struct Entry {
    MC_VR vr;
    const wchar_t* name;
};

// The first 22 are the text class, then the binary class and SQ; the names after them
// are representations newer than the format's table, written by the same rules.
constexpr Entry kTable[] = {
    {AE, L"AE"}, {AS, L"AS"}, {CS, L"CS"}, {DA, L"DA"}, {DS, L"DS"}, {DT, L"DT"},
    {IS, L"IS"}, {LO, L"LO"}, {LT, L"LT"}, {PN, L"PN"}, {SH, L"SH"}, {ST, L"ST"},
    {TM, L"TM"}, {UT, L"UT"}, {UI, L"UI"}, {SS, L"SS"}, {US, L"US"}, {AT, L"AT"},
    {SL, L"SL"}, {UL, L"UL"}, {FL, L"FL"}, {FD, L"FD"}, {UNKNOWN_VR, L"UNKNOWN_VR"},
    {OB, L"OB"}, {OW, L"OW"}, {OL, L"OL"}, {OF, L"OF"}, {SQ, L"SQ"},
    {OD, L"OD"}, {OV, L"OV"}, {UC, L"UC"}, {UR, L"UR"}, {SV, L"SV"}, {UV, L"UV"},
};
} // namespace

const wchar_t* VRName(MC_VR vr)
{
    for (const Entry& entry : kTable)
        if (entry.vr == vr)
            return entry.name;
    return L"UNKNOWN_VR";
}

bool VRFromName(const CString& name, MC_VR& vr)
{
    for (const Entry& entry : kTable) {
        if (name == entry.name) {
            vr = entry.vr;
            return true;
        }
    }
    return false;
}

} // namespace zarvik
