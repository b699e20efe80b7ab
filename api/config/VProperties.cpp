#include "api/config/VProperties.h"

#include "api/framework/CorbantEntry.h"
#include "api/framework/ObjectIds.h"
#include "api/host/IXSettingManager.h"
#include "api/host/XmlHelpers.h"

namespace {

constexpr wchar_t kConfigRoot[] = L"viewer_config";

IXSettingManager* SettingManagerForProperties()
{
    return GetGlobalObject<IXSettingManager>(corbant::kGlobalSettingManager);
}

} // namespace

CVProperties::CVProperties(CString sectionName) : m_sectionName(sectionName) {}

CVProperties::~CVProperties() = default;

int CVProperties::Init()
{
    IXMLDOMNodePtr node;
    if (IXSettingManager* settings = SettingManagerForProperties()) {
        CString xpath;
        xpath.Format(L"//%s/%s", kConfigRoot, static_cast<LPCWSTR>(m_sectionName));
        node = settings->GetSettingNode(xpath);
    }
    if (node)
        return ReceivePropertyXML(node);
    return InitDefaultProperties();
}

int CVProperties::UpdatePropertyXML()
{
    Notify(0);
    IXMLDOMNodePtr section = CreateXMLDocument(m_sectionName, FALSE);
    if (!section)
        return 0;
    WritePropertyXML(section);
    IXSettingManager* settings = SettingManagerForProperties();
    if (settings == nullptr)
        return 0;
    return settings->SetSettingNode(kConfigRoot, m_sectionName, section) == 1 ? 2 : 0;
}
