/*
 * Carries a hanging protocol to and from XML and passes type codes on to the handler of their
 * range. Reading and writing go through the definition, environment and display modules in that
 * order and gather one result of 1 or 0; a failure does not stop the modules after it. The other
 * two modules are created with the protocol but take no part in the XML.
 */
#include "viewer/protocol/VHP.h"

#include "api/xmlhelpers/XmlHelpers.h"
#include "viewer/protocol/VHPDefinitionModule.h"
#include "viewer/protocol/VHPDisplayModule.h"
#include "viewer/protocol/VHPEnvironmentModule.h"
#include "viewer/protocol/VHPFunctionModule.h"
#include "viewer/protocol/VHPViewingPresetModule.h"
#include "viewer/protocol/VHPXmlReader.h"

CVHP::CVHP()
    : m_pDefinition(std::make_unique<CVHPDefinitionModule>()),
      m_pEnvironment(std::make_unique<CVHPEnvironmentModule>()),
      m_pDisplay(std::make_unique<CVHPDisplayModule>()),
      m_pSpecifiedFunction(std::make_unique<CVHPSpecifiedFunctionModule>()),
      m_pViewingPreset(std::make_unique<CVHPViewingPresetModule>())
{
}

// Defined here because the header only declares the module types, and unique_ptr needs them
// complete to delete them.
CVHP::~CVHP() = default;

int CVHP::WriteXML(IXMLDOMNodePtr element)
{
    if (!element)
        return 0;
    CString key;
    key.Format(L"%d", m_nHPKey);
    int result = SetAttribute(element, L"UID", key) != FALSE && SetAttribute(element, L"UpdateDate", m_strUpdateDate) != FALSE;
    // Every module writes, so that a failed one still leaves the others in the document.
    result &= m_pDefinition->WriteXML(element) == 1 ? 1 : 0;
    // The comparison turns any answer but 1 into 0; a bare "and" of the bits would let an answer
    // of 3 pass as success.
    result &= m_pEnvironment->WriteXML(element) == 1 ? 1 : 0;
    result &= m_pDisplay->WriteXML(element) == 1 ? 1 : 0;
    return result;
}

int CVHP::ReadXML(IXMLDOMNodePtr element)
{
    if (!element)
        return 0;
    CVHPXmlReader reader;
    m_nHPKey = reader.Number(GetAttributeText(element, L"UID"));
    m_strUpdateDate = GetAttributeText(element, L"UpdateDate");
    int result = reader.IsFaulted() ? 0 : 1;
    // A stored protocol always holds the three modules; one that lacks one is incomplete.
    for (const wchar_t* module : {L"Definitioninition_Module_Attribute", L"Environment_Module_Attributes",
                                  L"Display_Module_Attributes"})
        result &= CVHPXmlReader::Child(element, module) ? 1 : 0;
    result &= m_pDefinition->ReadXML(element) == 1 ? 1 : 0;
    result &= m_pEnvironment->ReadXML(element) == 1 ? 1 : 0;
    result &= m_pDisplay->ReadXML(element) == 1 ? 1 : 0;
    return result;
}

namespace vhprouting {

// 1005 and 1008 can be set but not read: SetValue passes them on, GetValue answers 0.
bool IsDefinitionGetCode(int code) { return code >= 1001 && code <= 1042 && code != 1005 && code != 1008; }
bool IsDefinitionCode(int code) { return code >= 1001 && code <= 1042; }
bool IsEnvironmentCode(int code) { return code >= 1101 && code <= 1108; }
bool IsDisplayCode(int code) { return code >= 1201 && code <= 1218; }

} // namespace vhprouting

int CVHP::GetValue(int code, void* a, void* b) const
{
    using namespace vhprouting;
    if (IsDefinitionGetCode(code))
        return GetDefinitionValue(code, a, b);
    if (IsEnvironmentCode(code))
        return GetEnvironmentValue(code, a, b);
    if (IsDisplayCode(code))
        return GetDisplayValue(code, a, b);
    return 0;
}

int CVHP::SetValue(int code, void* a, void* b)
{
    using namespace vhprouting;
    if (IsDefinitionCode(code))
        return SetDefinitionValue(code, a, b);
    if (IsEnvironmentCode(code))
        return SetEnvironmentValue(code, a, b);
    if (IsDisplayCode(code))
        return SetDisplayValue(code, a, b);
    return 0;
}
