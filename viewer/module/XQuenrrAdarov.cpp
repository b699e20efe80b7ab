/*
 * Starts the viewer library, loads a user's profile into its services and shuts them down again.
 * The host's object lookup is the shared state everything rests on: Init stores it first, and from
 * then on this code and the libraries it uses reach host objects through it. The services
 * themselves live in the one CVViewerObjectSet. Init has to come before InitProfile, which may run
 * again for a later profile and therefore keeps some things and rebuilds others. Destroy takes the
 * services down in a fixed order.
 */
#include "viewer/module/XQuenrrAdarov.h"

#include "api/host/ObjectIds.h"
#include "Fendrix/FendrixEntry.h"
#include "Gorvane/GorvaneEntry.h"
#include "Ylvane/YlvaneEntry.h"
#include "api/config/VGUIControllerManager.h"
#include "api/framework/CorbantEntry.h"
#include "api/config/VStateVariablesManager.h"
#include "api/framework/ZeltoTrace.h"
#include "Ylvane/IXMonitorManager.h"
#include "api/host/IXSettingManager.h"
#include "api/host/ModuleMessageRecord.h"
#include "api/render3d/VGPUManager.h"
#include "api/annotation/VVolumeMeasureManager.h"
#include "ui/User.h"
#include "ui/Wnd.h"
#include "viewer/layout/VLayoutManager.h"
#include "viewer/layout/VMammoHPSeqManager.h"
#include "viewer/loading/VDataManager.h"
#include "viewer/loading/VLoader.h"
#include "viewer/module/VViewerGUIController.h"
#include "viewer/module/VViewerObjectSet.h"
#include "viewer/module/ViewerMLSupport.h"
#include "viewer/module/ViewerObject.h"
#include "api/xmlhelpers/XmlHelpers.h"
#include "viewer/options/VClipboardOptionPage.h"
#include "viewer/options/VLoadOptionPage.h"
#include "viewer/options/VOptionProperties.h"
#include "viewer/options/VPageHotkey.h"
#include "viewer/options/VPageViewOptionAnnotate.h"
#include "viewer/options/VPropertyManager.h"
#include "viewer/options/VToolbarConfigPage.h"
#include "viewer/options/VViewOptionDLayoutSetting.h"
#include "viewer/options/VViewOptionPage.h"
#include "viewer/options/VViewOptionPageStudyInfo.h"
#include "viewer/options/VViewOptionSettingMonitor.h"
#include "viewer/protocol/VHPManager.h"
#include "viewer/toolbox/VFUManager.h"
#include "viewer/actions/VUIMapManager.h"
#include "viewer/viewmodel/VScoutManager.h"
#include "viewer/viewmodel/VSimpleViewManager.h"
#include "viewer/workflow/VZeltoDSBroker.h"
#include "viewer/module/ViewerOptionSheet.h"

#include <atomic>

namespace quenrr_adarov {

// Read by the loader's threads as well.
std::atomic<PFN_GLOBAL_OBJECT> g_pfnGlobalFunctionPtr{nullptr};

// The lookups in the form the other libraries take them.
void* HostLookup(int id)
{
    // Goes through the stored pointer at each call, so the libraries holding this function follow
    // a lookup that is set later without being told.
    return CXQuenrrAdarov::GetGlobalObject(static_cast<UINT>(id));
}

void* ViewerLookup(int id)
{
    return GetViewerObject(static_cast<UINT>(id));
}

// The cast is unchecked: T has to be the type the host registers under that id. Null comes back
// when no lookup is stored, so callers test the result.
template <typename T>
T* Host(UINT id)
{
    return static_cast<T*>(CXQuenrrAdarov::GetGlobalObject(id));
}

CVViewerObjectSet& Objects()
{
    return CVViewerObjectSet::Get();
}

// 1 when any monitor shows more than the ordinary resolution.
int IsHighResolution(IXMonitorManager* monitors)
{
    // A null manager ends the loop at once and answers 0. A ratio of 100 still counts as ordinary;
    // 125 on a single monitor is enough for 1.
    for (int i = 0; monitors != nullptr && i < monitors->GetMonitorCount(); ++i)
        if (IXMonitor* monitor = monitors->GetMonitor(i); monitor != nullptr && monitor->GetDpiRatio() > 100)
            return 1;
    return 0;
}

// The configuration has viewer_config/General afterwards, when it has viewer_config.
void EnsureGeneralGroup(IXSettingManager* settings)
{
    // Nothing is written when the group is there already, so the save and reload below happen only
    // for a configuration that lacks it.
    if (settings == nullptr || settings->GetSettingNode(L"//viewer_config/General"))
        return;
    IXMLDOMNodePtr config = settings->GetSettingNode(L"//viewer_config");
    IXMLDOMNodePtr general = AppendChildElement(config, L"General", CString(), 0);
    if (!general)
        return;
    // The new node is put into the settings before they are saved, and they are loaded again after
    // that, so that the configuration in use is the saved one.
    settings->SetSettingNode(L"viewer_config", L"General", general);
    settings->SaveSetting();
    settings->LoadSetting();
}

} // namespace quenrr_adarov

CXQuenrrAdarov::CXQuenrrAdarov() = default;

CXQuenrrAdarov::~CXQuenrrAdarov() = default;

void* CXQuenrrAdarov::GetGlobalObject(UINT id)
{
    // Loaded once into a local, so the test and the call use the same pointer even if another
    // thread stores a new one in between.
    const PFN_GLOBAL_OBJECT lookup = quenrr_adarov::g_pfnGlobalFunctionPtr.load();
    return lookup != nullptr ? lookup(id) : nullptr;
}

void CXQuenrrAdarov::SetGlobalObjectToAPI(PFN_GLOBAL_OBJECT lookup)
{
    // The pointer is stored before the lookups are handed out below: a library that calls
    // HostLookup straight away already reaches the host.
    quenrr_adarov::g_pfnGlobalFunctionPtr.store(lookup);
    halvex::SetGlobalFunctionPtr(lookup);
    ::SetGlobalObjectInterface(&quenrr_adarov::HostLookup);
    ::SetGlobalObjectInterfaceUI1(&quenrr_adarov::HostLookup);
    ::SetGlobalObjectInterfaceUI2(&quenrr_adarov::HostLookup);
    ::SetViewerObjectInterface(&quenrr_adarov::ViewerLookup);
    ::SetViewerObjectInterfaceUI1(&quenrr_adarov::ViewerLookup);
    ::SetViewerObjectInterfaceUI2(&quenrr_adarov::ViewerLookup);
}

int CXQuenrrAdarov::Init(PFN_GLOBAL_OBJECT lookup)
{
    // COM needs no initialisation here.
    ::SetGlobalObjectInterfaceGUI(&quenrr_adarov::HostLookup);
    // Has to come before the services start and the option pages are registered, since these look
    // up host objects; RegisterOptionPages would find no setting manager and return without adding
    // a page.
    SetGlobalObjectToAPI(lookup);
    CVViewerObjectSet& objects = quenrr_adarov::Objects();
    objects.GPUManager().InitializeOnFirstUse();
    // The page captions are read from this table, so it is loaded before RegisterOptionPages.
    CVViewerMLSupport::LoadStringTable();
    objects.Loader().StartLoader();
    RegisterOptionPages();
    return 1;
}

void CXQuenrrAdarov::RegisterOptionPages()
{
    auto* settings = quenrr_adarov::Host<IXSettingManager>(corbant::kGlobalSettingManager);
    if (settings == nullptr)
        return;
    // Goes with each template id, because dialog templates are looked up per module.
    const HINSTANCE module = GetViewerModuleInstance();
    auto add = [&](CPropertyPage* page, int templateId, UINT caption, int level, CPropertyPage* parent, int order) {
        settings->AddPage(page, templateId, module, CVViewerMLSupport::GetString(caption), level, parent, order);
    };
    // Created and added first, because the other pages name it as their parent. It stands at level
    // 0; the rest are at level 1 with orders 0 to 7, which number them below this page and not in
    // the whole list.
    auto* top = new CVViewOptionPage;
    add(top, CVViewOptionPage::kTemplateId, viewer_options::kGeneralPage, 0, nullptr, 2);
    add(new CVViewOptionPageStudyInfo, CVViewOptionPageStudyInfo::kTemplateId, viewer_options::kStudyInformationPage, 1,
        top, 0);
    add(new CVViewOptionSettingMonitor, CVViewOptionSettingMonitor::kTemplateId, viewer_options::kMonitorsPage, 1, top,
        1);
    add(new CVViewOptionDLayoutSetting, CVViewOptionDLayoutSetting::kTemplateId, viewer_options::kDefaultLayoutPage, 1,
        top, 2);
    add(new CVPageHotkey, CVPageHotkey::kTemplateId, viewer_options::kHotKeysPage, 1, top, 3);
    add(new CVPageViewOptionAnnotate, CVPageViewOptionAnnotate::kTemplateId, viewer_options::kAnnotationsPage, 1, top,
        4);
    add(new CVToolbarConfigPage, CVToolbarConfigPage::kTemplateId, viewer_options::kToolbarsPage, 1, top, 5);
    add(new CVLoadOptionPage, CVLoadOptionPage::kTemplateId, viewer_options::kLoadingPage, 1, top, 6);
    add(new CVClipboardOptionPage(0), CVClipboardOptionPage::kTemplateId, viewer_options::kClipboardPage, 1, top, 7);
}

// Answers 0 for a null record and after a complete run alike, so the result does not tell the
// caller whether the profile was read.
int CXQuenrrAdarov::InitProfile(void* data)
{
    auto* record = static_cast<ModuleMessageRecord*>(data);
    if (record == nullptr)
        return 0;
    CVViewerObjectSet& objects = quenrr_adarov::Objects();
    auto* settings = quenrr_adarov::Host<IXSettingManager>(corbant::kGlobalSettingManager);
    // A missing setting manager skips only the user profile; the services below are still set up,
    // and EnsureGeneralGroup accepts the null pointer.
    if (settings != nullptr)
        settings->SetUserProfile(record->originator, record->second);
    objects.DataManager().SetOwner(record->originator);
    // After SetUserProfile, so that the group is looked for in the configuration as it stands for
    // this user.
    quenrr_adarov::EnsureGeneralGroup(settings);
    objects.FUManager().LoadPlugins();
    auto* monitors = quenrr_adarov::Host<IXMonitorManager>(corbant::kGlobalMonitorManager);
    const int highResolution = quenrr_adarov::IsHighResolution(monitors);
    objects.GUIControllerManager().MakeGUIData(highResolution);
    // A later profile keeps the viewer's controller.
    CVGUIController* controller =
        objects.GUIControllerManager().GetGUIController(CVViewerGUIController::ButtonModule());
    // Looked up under the same button module it is added under; with another key a second
    // controller would be created for each profile.
    if (controller == nullptr) {
        controller = new CVViewerGUIController(0);
        objects.GUIControllerManager().AddGUIController(CVViewerGUIController::ButtonModule(), controller);
    }
    controller->MakeGUIData(highResolution);
    // Added before InitAllProperties runs further down. The timed messages read their display time
    // from the set of this name.
    objects.PropertyManager().AddProperties(L"OPTION", new CVOptionProperties);
    if (monitors != nullptr)
        monitors->SelectMonitor();
    objects.HPManager().SetWataObject(record->originator);
    // The archive's protocols are listed and read before the first study is laid out; a later
    // profile of the same server keeps the list it has.
    if (objects.HPManager().GetHPResInfoCount() == 0) {
        // The search runs in the background but is waited for at once, so this call blocks until
        // the list is complete.
        objects.HPManager().BackGroundSearch();
        objects.HPManager().WaitSearchThread();
    }
    // A later profile rebuilds the key map from scratch.
    objects.UIMapManager().ClearKeyMap();
    objects.UIMapManager().LoadKeyMap();
    objects.Loader().ReadLoadSetting();
    objects.PropertyManager().InitAllProperties();
    objects.GUIControllerManager().Initialize();
    // The sequences are loaded and handed to the layout manager before its Initialize, so that it
    // starts with them in place.
    objects.MammoHPSequences().LoadSequences();
    objects.LayoutManager().SetMammoSequences(&objects.MammoHPSequences());
    objects.InitializeToolboxData();
    objects.LayoutManager().Initialize();
    objects.ScoutManager().LoadSettings();
    objects.VolumeMeasureManager().Initialize();
    ZeltoTraceEx(L"End InitProfile\n");
    return 0;
}

int CXQuenrrAdarov::Destroy()
{
    CVViewerObjectSet& objects = quenrr_adarov::Objects();
    CVViewerMLSupport::UnloadStringTable();
    // The loader stops before exams are closed and data is released, so that its threads do not
    // work on studies that are going away.
    objects.Loader().StopLoader();
    // Exams and simple views are closed while the layout still exists; DestroyLayout follows, and
    // the data goes only after that.
    objects.LayoutManager().CloseExam(-1);
    objects.SimpleViewManager().CloseAll();
    objects.LayoutManager().DestroyLayout();
    objects.GUIControllerManager().UnInitialize();
    objects.StateVariablesManager().UnInitialize();
    objects.DataManager().ReleaseAll();
    objects.UnInitializeGUIData();
    objects.HPManager().UnInitialize();
    objects.PropertyManager().RemoveAllProperties();
    objects.FUManager().UnloadPlugins();
    objects.UIMapManager().ClearKeyMap();
    objects.GPUManager().Uninitialize();
    // The last hand-over to the 3D workstation held the user's password.
    CVZeltoDSBroker::RemoveHandOverFiles();
    // COM needs no uninitialisation here.
    return 1;
}
