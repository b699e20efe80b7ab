// Start-up of the layout manager: the GUI options and layout presets of the viewer
// configuration, completed where they are missing, one viewer frame with one empty virtual
// monitor per monitor, and the placement of the resize window.
#include "viewer/layout/VLayoutManager.h"
#include "viewer/layout/manager/core/VLayoutCore.h"
#include "viewer/layout/manager/protocols/VLayoutProtocols.h"
#include "viewer/layout/manager/monitors/VLayoutMonitors.h"
#include "viewer/layout/manager/studies/VLayoutStudies.h"

#include "api/config/VProperties.h"
#include "api/framework/CorbantEntry.h"
#include "api/host/ObjectIds.h"
#include "api/framework/ZeltoTrace.h"
#include "api/host/IVPropertyManager.h"
#include "api/host/IXCommonModule.h"
#include "Ylvane/IXMonitorManager.h"
#include "api/host/IXSettingManager.h"
#include "api/host/IXSystemInfo.h"
#include "api/host/XmlHelpers.h"
#include "ui/User.h"
#include "viewer/layout/WindowPaneInfo.h"
#include "viewer/loading/VDataManager.h"
#include "viewer/module/VViewerFrm.h"
#include "viewer/protocol/VHPManager.h"
#include "viewer/viewmodel/VParamLayout.h"
#include "viewer/vmonitor/VVirtualMonitor.h"
#include "viewer/vmonitor/VWindowPane.h"
#include "xml/XMLDOMNodeList.h"
#include "api/host/ViewCommandIds.h"

#include <algorithm>
#include <cwchar>
#include <vector>

namespace vlayoutmanagerinit {

constexpr int kPropertyDemographicFont = 12120;
constexpr UINT kSystemInfoHiddenListMonitor = 10038;
constexpr UINT kSystemInfoAdditionalImages = 10084;
// Given to both the display set and its original preset in CreateMonitorFrames; sharing one
// constant keeps the two names identical.
constexpr const wchar_t* kDisplaySetMarker = L"***&&&Display set original string&&&***";
// Far beyond any screen; keeps the callers' arithmetic inside int.
constexpr long kFarBeyondAnyScreen = 1000000L;

// Looked up anew on each call and may be null. Initialize checks it before calling the readers,
// which is why ReadLayoutSetting and ReadDefaultLayout use the result directly.
IXSettingManager* Settings()
{
    return GetGlobalObject<IXSettingManager>(corbant::kGlobalSettingManager);
}

// The leading decimal number of the text; 0 without one.
int LeadingNumber(const CString& text)
{
    // Parsing stops at the first character that doesn't fit, so "12px" gives 12 and "abc" gives 0.
    // A caller that must tell a real 0 from bad text has to check the text itself.
    return static_cast<int>(std::wcstol(text.GetString(), nullptr, 10));
}

// Whether the child exists; its text in text.
bool ChildText(IXMLDOMNodePtr node, const wchar_t* name, CString& text)
{
    // Emptied first so that a failed lookup can't leave the previous key's text behind; Initialize
    // reuses one string for several keys.
    text.Empty();
    return node && ExistNode(node, name) && GetNodeTextByXPath(node, name, text) != FALSE;
}

// A missing child leaves value untouched, which is how defaults survive an incomplete
// configuration. A child whose text isn't a number still counts as found and sets 0.
bool ChildNumber(IXMLDOMNodePtr node, const wchar_t* name, int& value)
{
    CString text;
    if (!ChildText(node, name, text))
        return false;
    value = LeadingNumber(text);
    return true;
}

// A new element of its own document, to be stored into a group.
IXMLDOMNodePtr NewElement(const wchar_t* name)
{
    return CreateXMLDocument(name, FALSE);
}

// The child of the parent; created and stored into the parent's group when missing.
IXMLDOMNodePtr ChildOrStored(IXMLDOMNodePtr parent, const wchar_t* group, const wchar_t* name, bool& dirty)
{
    IXMLDOMNodePtr child = parent ? SelectSingleNode(parent, name) : IXMLDOMNodePtr();
    if (child)
        return child;
    // Without a parent the element is made on its own, and storing it under the group name is then
    // what ties it to the configuration.
    child = parent ? AppendChildElement(parent, name, CString(), 0) : NewElement(name);
    if (IXSettingManager* settings = Settings())
        settings->SetSettingNode(group, name, child);
    // Marks the configuration as changed, so that Initialize writes it out once after all readers
    // have run.
    dirty = true;
    return child;
}

// The receiver gets the address of the data, not a copy; the callers here pass core fields, so the
// number must already be up to date when the message goes out. Without the study list module
// nothing is sent.
void SendToStudyList(UINT message, void* data)
{
    if (auto* studyList = GetGlobalObject<IXCommonModule>(corbant::kGlobalStudyListModule))
        studyList->Send(message, nullptr, data);
}

// A preset cell's ratio: four comma-separated integers (left, top, right, bottom); false when
// the text holds fewer.
bool ParsePresetRatio(const CString& text, RECT& box)
{
    // Results are gathered here and copied to box after the fourth number, so a failed parse
    // leaves the caller's rectangle as it was. For example, "0,0,500" fails at the third number
    // because no comma follows it.
    long parts[4] = {0, 0, 0, 0};
    const wchar_t* cursor = text.GetString();
    for (int i = 0; i < 4; ++i) {
        wchar_t* end = nullptr;
        parts[i] = std::wcstol(cursor, &end, 10);
        // wcstol leaves end at the start when it finds no digits, so an empty field, as in
        // "0,,500,1000", is refused rather than read as 0.
        if (end == cursor)
            return false;
        parts[i] = std::clamp(parts[i], -kFarBeyondAnyScreen, kFarBeyondAnyScreen);
        cursor = end;
        while (*cursor == L' ')
            ++cursor;
        // The separator is checked between numbers but not after the last one, so "0,0,500,1000,7"
        // is accepted and the 7 ignored.
        if (i < 3) {
            if (*cursor != L',')
                return false;
            ++cursor;
        }
    }
    box = RECT{static_cast<LONG>(parts[0]), static_cast<LONG>(parts[1]), static_cast<LONG>(parts[2]),
               static_cast<LONG>(parts[3])};
    return true;
}

} // namespace vlayoutmanagerinit

// Start-up runs in dependency order. The parameter layout comes first because the readers and the
// frame creation write into it; the configuration is read next, with gaps filled and noted in
// dirty; the frames follow, using the presets and options just read. The configuration is then
// saved at most once, the monitor manager is told, and the resize rectangle is read. Without a
// setting manager the readers are skipped, but the frames are still created with the defaults.
void CVLayoutManager::Initialize()
{
    using namespace vlayoutmanagerinit;
    // A second profile message must not put a second frame on every monitor.
    if (!m_pCore->m_frames.empty()) {
        ZeltoTraceEx(L"CVLayoutManager::Initialize: already initialised\n");
        return;
    }
    if (m_pCore->m_pParamLayout == nullptr)
        m_pCore->m_pParamLayout = std::make_unique<CVParamLayout>();
    // Clears what an existing parameter layout may still hold, before the readers add presets and
    // CreateMonitorFrames adds image sets.
    m_pCore->m_pParamLayout->ResetImageSets();
    m_pCore->m_pParamLayout->InitStudyTypeLayouts();
    bool dirty = false;
    IXSettingManager* settings = Settings();
    if (settings == nullptr) {
        ZeltoTraceEx(L"CVLayoutManager::Initialize: no setting manager, the defaults stay\n");
    } else {
        IXMLDOMNodePtr options = settings->GetSettingNode(L"//viewer_config/General/GUI_Option");
        if (options) {
            _DEMOGRAPHIC_FONTINFO font;
            CString text;
            // Empty text is passed over here and in the loop below, so the font's own defaults
            // stay; LeadingNumber would otherwise turn an empty size into 0.
            if (ChildText(options, L"Demographic_Font_Face", text) && !text.IsEmpty())
                font.Face = text;
            const struct {
                const wchar_t* key;
                int* field;
            } numbers[] = {{L"Demographic_Font_Bold", &font.Bold},
                           {L"Demographic_Font_Italic", &font.Italic},
                           {L"Demographic_Font_Color", &font.Colour},
                           {L"Demographic_Font_Size", &font.Size}};
            for (const auto& number : numbers)
                if (ChildText(options, number.key, text) && !text.IsEmpty())
                    *number.field = LeadingNumber(text);
            // Copied into the core before it is published, because the property receives an
            // address: the member outlives this function, the local font doesn't.
            m_pCore->m_demographicFont = font;
            auto* properties = GetViewerObject<IVPropertyManager>(corbant::kViewerPropertyManager);
            if (CVProperties* option = properties != nullptr ? properties->GetProperties(L"OPTION") : nullptr)
                option->SetProperty(kPropertyDemographicFont, &m_pCore->m_demographicFont, nullptr);
        } else {
            options = NewElement(L"GUI_Option");
            settings->SetSettingNode(L"General", L"GUI_Option", options);
            dirty = true;
        }
        // Has to precede ReadOptionKeys, which sends the related-exam setting read here to the
        // study list.
        m_pCore->ReadOpenMode(options, dirty);
        m_pCore->ReadOptionKeys(options);
        m_pCore->ReadLayoutSetting(dirty);
    }
    // Comes after ReadLayoutSetting because the starting cells are looked up among the image-set
    // presets loaded there.
    m_pCore->CreateMonitorFrames();
    if (dirty && settings != nullptr)
        settings->SaveSetting();
    if (auto* monitors = GetGlobalObject<IXMonitorManager>(corbant::kGlobalMonitorManager))
        monitors->AfterLayoutInit();
    m_pCore->ReadResizeSetting();
}

// Works both ways: an attribute with text sets its field, while a missing or empty one is written
// from the field's current value. With DisplayMode="1" alone, the display mode becomes 1 and the
// two other attributes are added with the values the core already holds.
void CVLayoutCore::ReadOpenMode(IXMLDOMNodePtr options, bool& dirty)
{
    IXMLDOMNodePtr openMode = SelectSingleNode(options, L"OpenMode");
    if (!openMode) {
        openMode = AppendChildElement(options, L"OpenMode", CString(), 0);
        dirty = true;
    }
    if (!openMode)
        return;
    const struct {
        const wchar_t* name;
        int* field;
    } fields[] = {{L"DisplayMode", &m_nDisplayMode},
                  {L"Open_Related_Exam", &m_nOpenRelatedExam},
                  {L"Open_TN_Mode", &m_nOpenTNMode}};
    // Kept apart from dirty, which may already be true from an earlier step and so can't tell
    // whether these attributes need storing.
    bool written = false;
    for (const auto& field : fields) {
        CString value;
        if (GetAttribute(openMode, field.name, value) && !value.IsEmpty()) {
            *field.field = vlayoutmanagerinit::LeadingNumber(value);
            continue;
        }
        value.Format(L"%d", *field.field);
        SetAttribute(openMode, field.name, value);
        written = true;
    }
    if (written) {
        dirty = true;
        if (IXSettingManager* settings = vlayoutmanagerinit::Settings())
            settings->SetSettingNode(L"GUI_Option", L"OpenMode", openMode);
    }
}

// Missing keys leave their fields alone, so the values the core started with act as defaults. Each
// study list message is sent after its field has been read, and the parameter layout must exist
// because the last loop writes to it.
void CVLayoutCore::ReadOptionKeys(IXMLDOMNodePtr options)
{
    using namespace vlayoutmanagerinit;
    ChildNumber(options, L"Auto_Combine", m_nAutoCombine);
    SendToStudyList(corbant::kMsgOpenRelatedExamChanged, &m_nOpenRelatedExam);
    ChildNumber(options, L"Auto_Close_Exam", m_nAutoCloseCount);
    // Zero, a negative number or text without a number becomes 60 seconds; a missing key keeps the
    // current value without this check.
    if (ChildNumber(options, L"Auto_Loading_Sec", m_nAutoLoadingSeconds) && m_nAutoLoadingSeconds < 1)
        m_nAutoLoadingSeconds = 60;
    CString duration;
    if (ChildText(options, L"Check_Add_Img_Duration", duration)) {
        // The comparison is exact, so "none" in small letters goes to the other branch, reads as 0
        // and switches the check on with 10 seconds. "5" gives 5 seconds.
        if (duration == L"None") {
            m_nAddImageCheck = 0;
        } else {
            const int seconds = LeadingNumber(duration);
            SetAdditionalImageCheck(1, seconds < 1 ? 10 : seconds);
        }
    }
    int flag = 0;
    // Read through a local flag so that a missing key keeps the present setting, while a found one
    // is reduced to 0 or 1.
    if (ChildNumber(options, L"Chk_Add_Img_Before_Closing", flag))
        m_nCheckBeforeClosing = flag == 1 ? 1 : 0;
    ChildNumber(options, L"Confirm_before_close", m_nConfirmBeforeClose);
    ChildNumber(options, L"Warning_Not_All_Viewed", m_nWarnNotAllViewed);
    ChildNumber(options, L"Image_Thumbnail", m_nImageThumbnail);
    ChildNumber(options, L"Open_Exam_From_Worklist", m_nOpenFromWorklist);
    SendToStudyList(corbant::kMsgAutoCloseExamChanged, &m_nAutoCloseCount);

    const struct {
        const wchar_t* key;
        ULONGLONG id;
        bool onOff;
    } parameters[] = {{L"VM_Titlebar_OnOff", CVParamLayout::kVMTitlebars, true},
                      {L"View_Titlebar_OnOff", CVParamLayout::kViewTitlebars, true},
                      {L"IS_DSPreset_Combobox_OnOff", CVParamLayout::kPresetBoxes, true},
                      {L"Patient_tab_OnOff", CVParamLayout::kThumbnailBarShown, true},
                      {L"Patient_tab_MaxCount", CVParamLayout::kAuxCount, false},
                      {L"NoDisplay_RelatedExam", CVParamLayout::kAuxValueB, false}};
    for (const auto& parameter : parameters) {
        int value = 0;
        if (!ChildNumber(options, parameter.key, value))
            continue;
        // Switches are reduced to 0 or 1, so a configured 2 means off; the two entries not marked
        // onOff keep their number.
        if (parameter.onOff)
            value = value == 1 ? 1 : 0;
        m_pParamLayout->SetParam(parameter.id, 0, &value, nullptr);
    }
}

// Needs a setting manager, which Initialize has checked. Missing groups are created from the
// outside in, because each inner group is looked up in or appended to the one before it.
void CVLayoutCore::ReadLayoutSetting(bool& dirty)
{
    IXSettingManager* settings = vlayoutmanagerinit::Settings();
    IXMLDOMNodePtr layoutSetting = settings->GetSettingNode(L"//General/Layout_Setting");
    if (!layoutSetting) {
        IXMLDOMNodePtr general = settings->GetSettingNode(L"//General");
        layoutSetting = vlayoutmanagerinit::ChildOrStored(general, L"General", L"Layout_Setting", dirty);
    }
    IXMLDOMNodePtr isPresets =
        vlayoutmanagerinit::ChildOrStored(layoutSetting, L"Layout_Setting", L"IS_Preset_Sequence", dirty);
    // A result other than 0 is taken to mean that the preset node was changed and has to be stored
    // again.
    if (m_pParamLayout->LoadISPresets(isPresets) != 0) {
        settings->SetSettingNode(L"Layout_Setting", L"IS_Preset_Sequence", isPresets);
        dirty = true;
    }
    ReadDSPresets(layoutSetting, dirty);
    ReadDefaultLayout(layoutSetting, dirty);
}

// Turns each child of the sequence into a preset with matching lists of rectangles and names.
// Cells with an unreadable ratio are skipped one by one, so a bad cell doesn't cost the whole
// preset.
void CVLayoutCore::ReadDSPresets(IXMLDOMNodePtr layoutSetting, bool& dirty)
{
    IXMLDOMNodePtr sequence =
        vlayoutmanagerinit::ChildOrStored(layoutSetting, L"Layout_Setting", L"DS_Preset_Sequence", dirty);
    IXMLDOMNodeListPtr presets = sequence ? SelectNodes(sequence, L"*") : IXMLDOMNodeListPtr();
    for (long i = 0; presets && i < presets->Getlength(); ++i) {
        IXMLDOMNodePtr presetNode = presets->Getitem(i);
        _DSPRESETINFO preset;
        GetAttribute(presetNode, L"Preset_Layout", preset.Name);
        IXMLDOMNodeListPtr cells = SelectNodes(presetNode, L"*");
        for (long c = 0; cells && c < cells->Getlength(); ++c) {
            IXMLDOMNodePtr cell = cells->Getitem(c);
            CString ratio;
            RECT box{};
            if (!vlayoutmanagerinit::ChildText(cell, L"Preset_Ratio", ratio) ||
                !vlayoutmanagerinit::ParsePresetRatio(ratio, box))
                continue;
            // A cell of no area adds neither a rectangle nor a name, so names stay with their cells.
            if (box.right <= box.left || box.bottom <= box.top)
                continue;
            CString unit;
            vlayoutmanagerinit::ChildText(cell, L"Preset_FUName", unit);
            // Both lists grow together, even when the name is empty, because a cell and its name
            // are matched by position.
            preset.Cells.push_back(box);
            preset.CellFUNames.push_back(unit);
        }
        // A preset without a name is dropped here, even if its cells were read correctly.
        if (!preset.Name.IsEmpty())
            m_pParamLayout->AddDSPreset(preset);
    }
}

// Normalises the default layout rules for the number of monitors, then makes sure there is a
// COMPARE entry with compare_mode 1, taking it from the user profile if the rules lack one.
// Without a monitor manager the count is 0.
void CVLayoutCore::ReadDefaultLayout(IXMLDOMNodePtr layoutSetting, bool& dirty)
{
    IXSettingManager* settings = vlayoutmanagerinit::Settings();
    auto* monitors = GetGlobalObject<IXMonitorManager>(corbant::kGlobalMonitorManager);
    int count = monitors != nullptr ? monitors->GetMonitorCount() : 0;
    IXMLDOMNodePtr rules =
        vlayoutmanagerinit::ChildOrStored(layoutSetting, L"Layout_Setting", L"Default_Layout", dirty);
    m_pParamLayout->SetParam(CVParamLayout::kFlagCount, 0, &count, nullptr);
    if (rules && CVLayoutProtocols::NormalizeDefaultLayout(rules, count) != 0) {
        settings->SetSettingNode(L"Layout_Setting", L"Default_Layout", rules);
        dirty = true;
    }
    // Used with two prefixes: "./" looks among the direct children of the rules, "//" anywhere in
    // the profile's document.
    const wchar_t* compare = L"Modality_sequence[@Name=\"COMPARE\" and @compare_mode='1']";
    if (!rules || SelectSingleNode(rules, CString(L"./") + compare))
        return;
    IXMLDOMNodePtr entry = settings->RequestUserProfile(L"VIEWER", L"COMPARE_LAYOUT", L"C");
    IXMLDOMNodePtr found = entry ? SelectSingleNode(entry, CString(L"//") + compare) : IXMLDOMNodePtr();
    IXMLDOMDocumentPtr owner = found ? GetOwnerDocument(rules) : IXMLDOMDocumentPtr();
    if (!owner)
        return;
    // A node belongs to its document, so it is imported into the rules' document before being
    // appended. VARIANT_TRUE copies it with its children and leaves the profile's own node in
    // place.
    rules->appendChild(owner->importNode(found, VARIANT_TRUE));
    settings->SetSettingNode(L"Layout_Setting", L"Default_Layout", rules);
    dirty = true;
}

// Builds, for each monitor, a frame window and then the virtual monitors inside it, keeping the
// parameter layout in step. Two indexes run side by side: k is the monitor's number, running
// counts virtual monitors over all frames. If monitor 1 of three is null and each layout has one
// cell, k takes 0 and 2 while running takes 0 and 1.
void CVLayoutCore::CreateMonitorFrames()
{
    using namespace vlayoutmanagerinit;
    auto* monitors = GetGlobalObject<IXMonitorManager>(corbant::kGlobalMonitorManager);
    if (monitors == nullptr)
        return;
    // Stays 1 if there is no system info to ask, so hiding is the default.
    int hideListMonitor = 1;
    if (auto* system = GetGlobalObject<IXSystemInfo>(corbant::kGlobalSystemInfo))
        system->GetInfo(kSystemInfoHiddenListMonitor, &hideListMonitor, nullptr);
    auto* protocols = GetViewerObject<CVHPManager>(corbant::kViewerHPManager);
    int running = 0;
    for (int k = 0; k < monitors->GetMonitorCount(); ++k) {
        IXMonitor* monitor = monitors->GetMonitor(k);
        if (monitor == nullptr)
            continue;
        CWnd* parent = monitor->GetFrame();
        // The manager takes ownership of the frame; the returned pointer is just for use in this
        // loop.
        CVViewerFrm* frame = m_manager.AddViewerFrame(std::make_unique<CVViewerFrm>(k));
        frame->SetFrameTheme(monitor->GetThemeIndex());
        if (protocols != nullptr)
            protocols->CreateHPKey();
        // With the option on, the worklist monitor and disabled monitors still get a frame, but
        // without WS_VISIBLE; with it off, all frames start visible.
        const bool hidden = hideListMonitor != 0 && (k == monitors->GetWorklistMonitor() || monitor->IsEnabled() == 0);
        RECT area{0, 0, 0, 0};
        DWORD style = hidden ? 0 : WS_VISIBLE;
        // A child window is placed in its parent's client coordinates and a popup in screen
        // coordinates, so the rectangle must come from the matching source.
        if (parent != nullptr && parent->GetSafeHwnd() != nullptr) {
            parent->GetClientRect(&area);
            style |= WS_CHILD;
        } else {
            monitor->GetMonitorRect(&area);
            style |= WS_POPUP;
        }
        frame->CreateEx(0, AfxRegisterWndClass(0), L"Viewer", style, area, parent, 0);
        frame->ModifyStyleEx(WS_EX_CLIENTEDGE, 0);
        // The window handle exists only after CreateEx, so it can't be handed over earlier.
        monitor->SetViewerWindow(frame->GetSafeHwnd());

        CRect monitorArea;
        frame->GetMonitorArea(&monitorArea);
        RECT frameArea = monitorArea;
        CString layoutName = L"1 X 1";
        int crosslink = 0;
        m_pParamLayout->SetParam(CVParamLayout::kFrameArea, 0, &k, &frameArea);
        m_pParamLayout->SetParam(CVParamLayout::kISLayoutName, 0, &k, &layoutName);
        m_pParamLayout->SetParam(CVParamLayout::kMonitorCrossLink, 0, &k, &crosslink);
        std::vector<RECT> cells;
        m_pParamLayout->GetISPresetRects(layoutName, cells);
        for (size_t c = 0; c < cells.size(); ++c) {
            // The parameter layout gets its entry and pane before the virtual monitor object is
            // built, and the image set is added at the end of the same pass, so each cell adds one
            // of each.
            m_pParamLayout->SetParam(CVParamLayout::kAppendVirtualMonitor, 0, nullptr, nullptr);
            _WINDOWPANE_INFO pane;
            pane.Index = static_cast<int>(c);
            pane.ViewerFrmIndex = k;
            pane.ImageSetIndex = running;
            pane.Show = 1;
            // Preset cells are in thousandths, so a right edge of 500 becomes 0.5. The arguments
            // run left, right, top, bottom, unlike the order in a RECT.
            pane.SetRatio(cells[c].left / 1000.0, cells[c].right / 1000.0, cells[c].top / 1000.0,
                          cells[c].bottom / 1000.0);
            m_pParamLayout->SetParam(CVParamLayout::kAddPane, 0, &pane, nullptr);

            std::unique_ptr<CVVirtualMonitor> created = NewVirtualMonitor(running);
            created->GetInfo().SetMonitors({k});
            created->Create(frame);
            // Laying out, redrawing and resetting the panes all happen between this call and
            // SetPanesBusy(0); new set-up steps for the panes belong inside this bracket.
            created->SetPanesBusy(1);
            created->RecalcLayout(0);
            created->RedrawToolbars();
            created->RedrawPanes();
            int zero = 0;
            for (int p = 0; p < created->GetPaneCount(); ++p)
                if (CVWindowPane* shown = created->GetPane(p)) {
                    int id = shown->GetPaneID();
                    shown->SetValue(corbant::kLayoutResetPane, &id, &zero);
                }
            created->SetPanesBusy(0);
            created->EnableToolbars(0);
            // Ownership moves to the core's list here, so created must not be used after this
            // line.
            m_virtualMonitors.push_back(std::move(created));

            _IMAGESETINFO displaySet;
            displaySet.Name = kDisplaySetMarker;
            displaySet.OrginPreset.Name = kDisplaySetMarker;
            displaySet.OrginPreset.Cells.push_back(RECT{0, 0, 100, 100});
            // The empty name pairs with the single cell above, keeping both lists the same length
            // as ReadDSPresets does.
            displaySet.OrginPreset.CellFUNames.push_back(CString());
            int append = -1;
            m_pParamLayout->SetParam(CVParamLayout::kImageSetInfo, 0, &append, &displaySet);
            ++running;
        }
        int thumbnails = 0;
        // Reads back the flag that ReadOptionKeys may have set from Patient_tab_OnOff; the
        // thumbnail window and the patient tab both follow it.
        m_pParamLayout->GetParam(CVParamLayout::kThumbnailBarShown, 0, &thumbnails, nullptr);
        frame->ShowThumbnailWindow(thumbnails);
        frame->ShowPatientTab(thumbnails);
        frame->RecalcLayout(3, 1, 1);
    }
}

// Restores the resize window from its saved size and point. If neither the attribute nor the child
// element for the width is present, the function returns early and m_resizeRect keeps its value.
void CVLayoutCore::ReadResizeSetting()
{
    using namespace vlayoutmanagerinit;
    IXSettingManager* settings = Settings();
    if (settings == nullptr)
        return;
    IXMLDOMNodePtr group = settings->GetSettingNode(L"//viewer_config/General/Resize_Setting");
    // The resize window writes attributes; older configurations hold child elements.
    const bool attributes = group && !GetAttributeText(group, L"resize_size_cx").IsEmpty();
    if (!attributes &&
        (!group || !settings->GetSettingNode(L"//viewer_config/General/Resize_Setting/resize_size_cx"))) {
        if (!group)
            settings->SetSettingNode(L"General", L"Resize_Setting", NewElement(L"Resize_Setting"));
        return;
    }
    // A value that is present but empty reads as 0.
    int values[4] = {0, 0, 0, 0};
    const wchar_t* names[4] = {L"resize_size_cx", L"resize_size_cy", L"resize_point_x", L"resize_point_y"};
    for (int i = 0; i < 4; ++i) {
        // The width decides the format for all four values; the two aren't mixed, and a value
        // missing from the chosen format stays 0.
        if (attributes)
            values[i] = LeadingNumber(GetAttributeText(group, names[i]));
        else
            ChildNumber(group, names[i], values[i]);
    }
    const int cx = values[0];
    const int cy = values[1];
    int x = values[2];
    int y = values[3];
    auto* monitors = GetGlobalObject<IXMonitorManager>(corbant::kGlobalMonitorManager);
    IXMonitor* first = monitors != nullptr ? monitors->GetMonitor(0) : nullptr;
    // The position is corrected only with one monitor in use; with more, the saved point is kept
    // even if it lies outside the first monitor.
    if (first != nullptr && GetMonitorsInUse() == 1) {
        const RECT work = first->GetWorkRect();
        const bool inside = x >= work.left && x <= work.right && y >= work.top && y <= work.bottom;
        // A point on the left or right edge counts as inside but moves to the top left corner.
        // With a work area of 0,0 to 1920,1040, x = 1920 and y = 300 become 0,0.
        if (inside && (x == work.left || x == work.right)) {
            x = work.left;
            y = work.top;
        } else if (!inside) {
            // Centres the window when its saved point is off the work area. For an 800 by 600
            // window on 1920 by 1040, x is 960 - 400 = 560 and y is 520 - 300 = 220.
            x = (work.left + work.right) / 2 - cx / 2;
            y = (work.top + work.bottom) / 2 - cy / 2;
        }
    }
    m_resizeRect = RECT{x, y, x + cx, y + cy};
}

// Keeps the core fields and the system info in step. When the check is off, null is passed instead
// of the seconds, though the core still stores the number. Both pointers refer to parameters, so
// they are valid just for the duration of the call.
void CVLayoutCore::SetAdditionalImageCheck(int on, int seconds)
{
    m_nAddImageCheck = on;
    m_nAddImageSeconds = seconds;
    if (auto* system = GetGlobalObject<IXSystemInfo>(corbant::kGlobalSystemInfo))
        system->SetInfo(vlayoutmanagerinit::kSystemInfoAdditionalImages, &on, on != 0 ? &seconds : nullptr);
}

// Changes the mode, records it in the configuration and lays out the current study again. The
// configuration node is updated even when save is 0; save decides whether SaveSetting runs as
// well. Without a setting manager the mode still changes, and without a current study no layout
// follows.
void CVLayoutManager::SetDisplayMode(int mode, int save)
{
    using namespace vlayoutmanagerinit;
    if (mode == m_pCore->m_nDisplayMode)
        return;
    IXSettingManager* settings = Settings();
    m_pCore->m_nDisplayMode = mode;
    if (settings != nullptr) {
        IXMLDOMNodePtr options = settings->GetSettingNode(L"//viewer_config/General/GUI_Option");
        if (!options) {
            options = NewElement(L"GUI_Option");
            settings->SetSettingNode(L"General", L"GUI_Option", options);
        }
        IXMLDOMNodePtr openMode = SelectSingleNode(options, L"OpenMode");
        if (!openMode)
            openMode = AppendChildElement(options, L"OpenMode", CString(), 0);
        CString text;
        text.Format(L"%d", mode);
        SetAttribute(openMode, L"DisplayMode", text);
        settings->SetSettingNode(L"GUI_Option", L"OpenMode", openMode);
        if (save != 0)
            settings->SaveSetting();
    }
    auto* data = GetViewerObject<CVDataManager>(corbant::kViewerDataManager);
    CVDataStudyInfo* current = data != nullptr ? data->GetCurrentStudy() : nullptr;
    if (current == nullptr)
        return;
    if (m_pCore->m_nDisplayMode == 1) {
        auto* monitors = GetGlobalObject<IXMonitorManager>(corbant::kGlobalMonitorManager);
        // The argument is 1 when there are more monitors than are in use: 3 present and 2 in use
        // give 1, 2 and 2 give 0. It is also 0 without a monitor manager.
        m_pMonitors->SwitchToMultiPatientLayout(
            monitors != nullptr && monitors->GetMonitorCount() > m_pCore->GetMonitorsInUse() ? 1 : 0);
    } else {
        ApplyLayoutForOpenedStudy(&current, 1, CString(), 0, nullptr, 1);
    }
}
