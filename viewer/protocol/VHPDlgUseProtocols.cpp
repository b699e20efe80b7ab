// The offer, after a protocol is stored, to switch hanging protocols on for its modality: a
// modality's default-layout rule keeps them off until the user says otherwise, so a new
// protocol would otherwise never lay out a study.
#include "api/framework/CorbantEntry.h"
#include "api/host/IXSettingManager.h"
#include "api/host/ObjectIds.h"
#include "api/xmlhelpers/XmlHelpers.h"
#include "viewer/layout/VLayoutManager.h"
#include "viewer/module/ViewerMLSupport.h"
#include "viewer/protocol/VHPDlg.h"
#include "viewer/vmonitor/VMonitorLookups.h"

namespace vhpdlguseprotocols {

constexpr UINT kUseProtocolsText = 1517;

// The rule named after the modality, compared without regard to case.
IXMLDOMNodePtr RuleOf(IXMLDOMNodePtr layouts, const CString& modality)
{
    IXMLDOMNodeListPtr rules = SelectNodes(layouts, L"Modality_sequence");
    while (IXMLDOMNodePtr rule = rules ? rules->nextNode() : IXMLDOMNodePtr()) {
        CString name;
        GetAttribute(rule, L"Name", name);
        if (name.Trim().CompareNoCase(modality) == 0)
            return rule;
    }
    return IXMLDOMNodePtr();
}

} // namespace vhpdlguseprotocols

void CVHPDlg::OfferProtocolsFor(const CString& modality)
{
    using namespace vhpdlguseprotocols;
    auto* settings = GetGlobalObject<IXSettingManager>(corbant::kGlobalSettingManager);
    if (modality.IsEmpty() || settings == nullptr)
        return;
    IXMLDOMNodePtr layouts = settings->GetSettingNode(L"//viewer_config/General/Layout_Setting/Default_Layout");
    IXMLDOMNodePtr rule = layouts ? RuleOf(layouts, modality) : IXMLDOMNodePtr();
    if (!rule)
        return;
    // The multi-patient display mode reads a switch of its own.
    CVLayoutManager* layout = vmonitorlookups::LayoutManager();
    const wchar_t* attribute =
        layout != nullptr && layout->GetDisplayMode() == 1 ? L"Use_Hangingprotocol_MP" : L"Use_Hangingprotocol";
    CString used;
    GetAttribute(rule, attribute, used);
    if (used.Trim() == L"1")
        return;
    CString question;
    question.Format(CVViewerMLSupport::GetString(kUseProtocolsText), modality.GetString());
    if (ShowMessage(question, 1) != 1)
        return;
    SetAttribute(rule, attribute, L"1");
    if (settings->SetSettingNode(L"Layout_Setting", L"Default_Layout", layouts) != 0)
        settings->SaveSetting();
}
