/*
 * Holds a name as a full text plus five parts, and converts it to and from VyxName and XML. Full
 * is kept as its own value: the parts never update it, and GetFullName composes from them only
 * when asked or when Full is blank. Reading and writing XML handle each of the six texts as a
 * child element.
 */
#include "xmldata/VyxXMLName.h"

#include "xmldata/VyxXMLFields.h"

#include "common/VyxName.h"

#include <algorithm>

VyxXMLName::~VyxXMLName() = default;

VyxXMLName& VyxXMLName::operator=(const VyxName& name)
{
    FromVyxName(&name);
    return *this;
}

void VyxXMLName::Clear()
{
    Full = Family = Given = Middle = Prefix = Suffix = _bstr_t(L"");
}

int VyxXMLName::IsEmpty() const
{
    using vyxxmlfields::IsBlank;
    return IsBlank(Full) && IsBlank(Family) && IsBlank(Given) && IsBlank(Middle) && IsBlank(Prefix) &&
           IsBlank(Suffix);
}

_bstr_t VyxXMLName::GetFullName(VYX_NAME_STYLE style, int preferFull) const
{
    if (IsEmpty())
        return _bstr_t(L"");
    // Without preferFull, a stored Full is used only when the parts give nothing or the style is
    // unknown.
    if (preferFull && !vyxxmlfields::IsBlank(Full))
        return Full;
    // Both known styles fill all five slots and any other style returns before the loop, so no
    // null pointer is dereferenced there.
    const _bstr_t* order[5] = {};
    if (style == VYX_NAME_GIVEN_FIRST) {
        const _bstr_t* given[5] = {&Prefix, &Given, &Middle, &Family, &Suffix};
        std::copy(given, given + 5, order);
    } else if (style == VYX_NAME_FAMILY_FIRST) {
        // Only Family and Given trade places. With parts P, G, M, F and S, this gives "P F M G S"
        // and the given-first order "P G M F S".
        const _bstr_t* family[5] = {&Prefix, &Family, &Middle, &Given, &Suffix};
        std::copy(family, family + 5, order);
    } else {
        return Full;
    }
    CString composed;
    for (const _bstr_t* part : order) {
        if (vyxxmlfields::IsBlank(*part))
            continue;
        // The space goes in only after earlier text, so blank parts leave no double or leading
        // spaces.
        if (!composed.IsEmpty())
            composed += L" ";
        composed += vyxxmlfields::Str(*part);
    }
    return composed.IsEmpty() ? Full : _bstr_t(composed);
}

// Null leaves the current name untouched. Indexes 0 to 4 follow the argument order that ToVyxName
// passes to SetName.
void VyxXMLName::FromVyxName(const VyxName* name)
{
    if (!name)
        return;
    Full = _bstr_t(name->GetDefaultFullName());
    Prefix = _bstr_t(name->GetName(0));
    Given = _bstr_t(name->GetName(1));
    Middle = _bstr_t(name->GetName(2));
    Family = _bstr_t(name->GetName(3));
    Suffix = _bstr_t(name->GetName(4));
}

// Full is not handed over, so a name that has only Full arrives with five blank parts.
void VyxXMLName::ToVyxName(VyxName& name) const
{
    using vyxxmlfields::Str;
    name.Clear();
    name.SetName(Str(Prefix), Str(Given), Str(Middle), Str(Family), Str(Suffix));
}

int VyxXMLName::ReadFromXML(VyxXml& xml, const IXMLDOMNodePtr& element)
{
    if (!vyxxmlfields::CanUse(xml, element))
        return 0;
    try {
        vyxxmlfields::ReadText(xml, element, L"Full", Full);
        vyxxmlfields::ReadText(xml, element, L"Family", Family);
        vyxxmlfields::ReadText(xml, element, L"Given", Given);
        vyxxmlfields::ReadText(xml, element, L"Middle", Middle);
        vyxxmlfields::ReadText(xml, element, L"Prefix", Prefix);
        vyxxmlfields::ReadText(xml, element, L"Suffix", Suffix);
        return 1;
    } catch (const _com_error&) {
        xml.FlushLog();
        return 0;
    }
}

int VyxXMLName::WriteToXML(VyxXml& xml, const IXMLDOMNodePtr& element) const
{
    if (!vyxxmlfields::CanUse(xml, element))
        return 0;
    try {
        vyxxmlfields::WriteText(xml, element, L"Full", Full);
        vyxxmlfields::WriteText(xml, element, L"Family", Family);
        vyxxmlfields::WriteText(xml, element, L"Given", Given);
        vyxxmlfields::WriteText(xml, element, L"Middle", Middle);
        vyxxmlfields::WriteText(xml, element, L"Prefix", Prefix);
        vyxxmlfields::WriteText(xml, element, L"Suffix", Suffix);
        return 1;
    } catch (const _com_error&) {
        xml.FlushLog();
        return 0;
    }
}
