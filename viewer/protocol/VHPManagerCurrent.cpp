// The protocols current on the monitors, their toolbars, and attribute access by type code.
#include "viewer/protocol/VHPManager.h"

#include "api/config/VGUIControllerManager.h"
#include "api/config/VToolboxDataManager.h"
#include "api/framework/CorbantEntry.h"
#include "api/framework/ZeltoTrace.h"
#include "api/host/IXCommonModule.h"
#include "api/host/ObjectIds.h"
#include "api/xmlhelpers/XmlHelpers.h"
#include "viewer/protocol/HPValueIds.h"
#include "viewer/protocol/VHP.h"

namespace vhpmanagercurrent {

constexpr UINT kMatchingWithSpecialty = 1547;

bool IsGetDefinitionCode(int code)
{
    return code >= 1001 && code <= 1042 && code != 1005 && code != 1008;
}
bool IsSetDefinitionCode(int code)
{
    return IsGetDefinitionCode(code) && code != 1015;
}

} // namespace vhpmanagercurrent

int CVHPManager::SetCurrentHP(int key, int loadToolbar)
{
    CVHP* protocol = FindHP(key);
    if (protocol == nullptr)
        return 0;
    m_nSelectedKey = key;
    SetHPKey(-1, key);
    return loadToolbar != 0 ? LoadToolbar(protocol, m_pToolboxData.get()) : 1;
}

int CVHPManager::SetCurrentHPinMonitor(int monitor, int key, int loadToolbar)
{
    CVHP* protocol = FindHP(key);
    if (protocol == nullptr && key != -1)
        return 0;
    SetHPKey(monitor, key);
    if (protocol == nullptr)
        return 0;
    return loadToolbar != 0 ? LoadToolbar(protocol, m_pToolboxData.get()) : 1;
}

int CVHPManager::LoadToolbar(CVHP* protocol, CVToolboxDataManager* target) const
{
    CString name;
    protocol->GetValue(corbant::kHPName, &name, nullptr);
    const CString path = GetHPPath(protocol->GetHPKey(), name);
    IXMLDOMDocumentPtr document = CreateEmptyXMLDocument(FALSE);
    if (path.IsEmpty() || !document || !LoadXMLFile(document, path))
        return 1;
    IXMLDOMNodePtr root = SelectSingleNode(document, L"//Hanging_Protocol");
    if (!root)
        return 0;
    IXMLDOMNodePtr toolbar = SelectSingleNode(root, L"Toolbar");
    if (!toolbar || target == nullptr)
        return 1;
    auto* controllers = GetViewerObject<CVGUIControllerManager>(corbant::kViewerGUIControllerManager);
    return controllers != nullptr && controllers->DownLoadXML(target, toolbar) != 0 ? 1 : 0;
}

int CVHPManager::CopyTBInfo(CVHP* protocol, CVToolboxDataManager* target)
{
    if (protocol == nullptr || target == nullptr)
        return 0;
    return LoadToolbar(protocol, target);
}

int CVHPManager::GetHP(int code, void* a, void* b)
{
    CVHP* protocol = GetCurrentHP();
    if (protocol == nullptr)
        return 0;
    using namespace vhpmanagercurrent;
    if (IsGetDefinitionCode(code) || (code >= 1101 && code <= 1108 && code != 1107) || (code >= 1201 && code <= 1218))
        protocol->GetValue(code, a, b);
    return 1;
}

int CVHPManager::GetHP(int monitor, int code, void* a, void* b)
{
    CVHP* protocol = GetCurrentHPinMonitor(monitor);
    if (protocol == nullptr)
        return 0;
    using namespace vhpmanagercurrent;
    // The mammography flag of a screen is asked of the current protocol only.
    if (IsGetDefinitionCode(code) || (code >= 1101 && code <= 1106) || (code >= 1201 && code <= 1218))
        protocol->GetValue(code, a, b);
    return 1;
}

int CVHPManager::SetHP(int code, void* a, void* b)
{
    CVHP* protocol = GetCurrentHP();
    if (protocol == nullptr)
        return 0;
    using namespace vhpmanagercurrent;
    if (IsSetDefinitionCode(code) || (code >= 1101 && code <= 1106) || (code >= 1202 && code <= 1218))
        protocol->SetValue(code, a, b);
    return 1;
}

CString CVHPManager::GetFUPropertyNode(CVHP* protocol, int index) const
{
    CString name;
    if (protocol != nullptr)
        protocol->GetValue(corbant::kHPName, &name, nullptr);
    CString text;
    if (!name.IsEmpty())
        protocol->GetDisplayValue(corbant::kHPDisplaySetFUProperty, &index, &text);
    return text;
}

int CVHPManager::IsEnableMatchingWithSpecialty() const
{
    auto* studyList = GetGlobalObject<IXCommonModule>(corbant::kGlobalStudyListModule);
    return studyList != nullptr && studyList->Send(vhpmanagercurrent::kMatchingWithSpecialty, nullptr, nullptr) != 0
               ? 1
               : 0;
}

int CVHPManager::ErrorRoutine(const CString& action, IXMLDOMDocumentPtr answer) const
{
    CString error;
    if (answer)
        GetNodeTextByXPath(answer, L"//response/error_msg", error);
    CString message;
    message.Format(
        L"Vtq server failed to %s the hanging protocol. \r\n The error message from Vtq server : %s. Please ask "
        L"administrator.",
        action.GetString(), error.GetString());
    // Traced only; the request that failed reports 0 to its caller.
    ZeltoTraceEx(L"%s\n", message.GetString());
    return 0;
}
