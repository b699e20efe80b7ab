// The general page's reading and writing of its values: GUI_Option, the "OPTION" set and the
// layout manager.
#include "viewer/options/VViewOptionPage.h"

#include "api/annotation/AnnotateRecords.h"
#include "api/config/DemographicFontInfo.h"
#include "api/config/VProperties.h"
#include "api/config/VTBContainerData.h"
#include "api/config/VToolboxDataManager.h"
#include "api/framework/CorbantEntry.h"
#include "api/host/ObjectIds.h"
#include "api/host/IVPropertyManager.h"
#include "api/host/IXSettingManager.h"
#include "api/host/XmlHelpers.h"
#include "viewer/layout/VLayoutManager.h"
#include "viewer/layout/manager/core/VLayoutCore.h"
#include "viewer/options/OptionRecords.h"
#include "api/config/OptionIds.h"

namespace vviewoptionpagegui {

// Loading and saving both fetch the node by this path, while the save puts it back through the
// separate names "General" and "GUI_Option", so a change to one needs the same change to the
// other.
constexpr wchar_t kGuiOptionPath[] = L"//viewer_config/General/GUI_Option";
constexpr wchar_t kFallbackFace[] = L"Tahoma";
// Stands in the option records when no face is known, whereas the face lists fall back to the
// plain family name above.
constexpr wchar_t kRecordFace[] = L"Tahoma Bold";
constexpr int kRecordSize = 16;
constexpr UINT kMessageTime = 12038;
constexpr unsigned int kRefreshToolbox = 100;

IXSettingManager* Settings()
{
    return GetGlobalObject<IXSettingManager>(corbant::kGlobalSettingManager);
}

CVLayoutManager* Layout()
{
    return GetViewerObject<CVLayoutManager>(corbant::kViewerLayoutManager);
}

// The key's text; false when the element has no such child.
bool KeyText(IXMLDOMNodePtr element, const CString& key, CString& text)
{
    // A null element counts as a missing key, so callers need no test of their own.
    const IXMLDOMNodePtr node = element ? SelectSingleNode(element, key) : IXMLDOMNodePtr();
    if (!node)
        return false;
    // Reached only for a key that exists. On false the caller's text keeps what it held before,
    // and the readers reuse one string for several keys, so the result must be tested before the
    // text is used.
    text = GetNodeText(node);
    return true;
}

void WriteKey(IXMLDOMNodePtr element, const CString& key, const CString& text)
{
    // The append runs only when no existing node took the text, so saving again updates a key
    // instead of adding a second one.
    if (!SetNodeTextByXPath(element, key, text, FALSE))
        AppendChildElement(element, key, text, 0);
}

CString Number(int value)
{
    CString text;
    text.Format(L"%d", value);
    return text;
}

// Compares the whole entry, ignoring case, so "1" does not pick "10" as a prefix search could.
// Gives -1 when nothing matches, which SetCurSel takes as "clear the selection".
int ExactIndex(CComboBox& box, const CString& text)
{
    for (int i = 0; i < box.GetCount(); ++i) {
        CString entry;
        box.GetLBText(i, entry);
        if (entry.CompareNoCase(text) == 0)
            return i;
    }
    return -1;
}

// The face stored, else Tahoma, each as listed or as the family it is drawn in; nothing selected
// when neither is found.
void SelectFace(CEXComboBox4Font& box, const CString& face)
{
    int index = box.FindFace(face);
    if (index < 0)
        index = box.FindFace(kFallbackFace);
    box.SetCurSel(index);
}

CString SelectedText(CComboBox& box)
{
    CString text;
    const int index = box.GetCurSel();
    // An empty list or a cleared selection gives a negative index, which is no valid entry; the
    // result is then an empty string, and the writers handle that case themselves.
    if (index >= 0)
        box.GetLBText(index, text);
    return text;
}

void Check(CWnd& page, UINT id, bool on)
{
    page.CheckDlgButton(static_cast<int>(id), on ? BST_CHECKED : BST_UNCHECKED);
}

bool Checked(CWnd& page, UINT id)
{
    // An indeterminate box counts as off, since only the checked state compares equal.
    return page.IsDlgButtonChecked(static_cast<int>(id)) == BST_CHECKED;
}

// "1" checks; any other text unchecks.
void CheckByKey(CWnd& page, IXMLDOMNodePtr element, const wchar_t* key, UINT id, int fallback)
{
    CString text;
    // The fallback serves a missing key only. A key that is present but empty unchecks the box
    // even when the fallback is 1.
    Check(page, id, KeyText(element, key, text) ? text == L"1" : fallback == 1);
}

// Without an option set the preset is returned, so the page can still show a value.
int IntegerProperty(CVProperties* options, UINT id, int preset)
{
    int value = preset;
    if (options != nullptr)
        options->GetProperty(id, &value, nullptr);
    return value;
}

} // namespace vviewoptionpagegui

CVProperties* CVViewOptionPage::FindOptionSet()
{
    auto* manager = GetViewerObject<IVPropertyManager>(corbant::kViewerPropertyManager);
    // Null when either the manager or the "OPTION" set is absent; the page's readers and writers
    // test for it and carry on with the other stores.
    return manager != nullptr ? manager->GetProperties(L"OPTION") : nullptr;
}

float CVViewOptionPage::DurationToSeconds(const CString& text)
{
    const struct {
        const wchar_t* text;
        float seconds;
    } durations[] = {{L"None", 0.0F}, {L"0.5 sec", 0.5F}, {L"1 sec", 1.0F}, {L"2 sec", 2.0F}, {L"3 sec", 3.0F}};
    // The comparison is exact and case-sensitive, so these strings have to stay equal to the
    // entries of the duration list; a renamed entry would count as 1 second.
    for (const auto& d : durations)
        if (text == d.text)
            return d.seconds;
    return 1.0F;
}

void CVViewOptionPage::SelectAutoClose(int count)
{
    // Relies on the list holding 1 to 10 in order with the "-1" choice last: 3 selects index 2, -1
    // selects the last entry, and 0 or 11 clears the selection. WriteLayoutKeys does the reverse
    // conversion.
    m_autoClose.SetCurSel(count == -1 ? m_autoClose.GetCount() - 1 : count >= 1 && count <= 10 ? count - 1 : -1);
}

// Fills the controls from three stores: the open and display modes from the layout manager, the
// rest from GUI_Option with the option set and the layout manager behind it. Without a GUI_Option
// node ShowDefaults takes the place of ReadKeys. The lists must be filled before this runs,
// because entries are selected by their text or position.
int CVViewOptionPage::LoadGUIOption()
{
    namespace g = vviewoptionpagegui;
    const CVLayoutManager* layout = g::Layout();
    if (layout != nullptr) {
        // A value other than 0 or 1 leaves the box as it is.
        if (layout->Core().GetOpenFromWorklist() == 0 || layout->Core().GetOpenFromWorklist() == 1)
            g::Check(*this, kOpenFromWorklist, layout->Core().GetOpenFromWorklist() == 1);
        const struct {
            int value;
            // A reference, so the assignment in the loop below changes the page's own mode member
            // although the table is const.
            int& member;
            UINT first;
            UINT second;
        } radios[] = {{layout->GetOpenRelatedExam(), m_nOpenMode, kOpenByExam, kOpenByPatient},
                      {layout->GetDisplayMode(), m_nDisplayMode, kDisplayOne, kDisplayMulti}};
        // A mode outside 0 and 1 changes neither the member nor the two buttons; SaveGUIOption
        // applies the same range before handing a mode back.
        for (const auto& r : radios)
            if (r.value == 0 || r.value == 1) {
                r.member = r.value;
                g::Check(*this, r.first, r.value == 0);
                g::Check(*this, r.second, r.value == 1);
            }
    }
    CVProperties* options = FindOptionSet();
    IXMLDOMNodePtr element;
    if (IXSettingManager* settings = g::Settings())
        element = settings->GetSettingNode(g::kGuiOptionPath);
    if (element)
        ReadKeys(element, options, layout);
    else
        ShowDefaults(options, layout);
    // Done after both branches, as either may set the tool. Any number other than 1 or 2 shows as
    // the selector, so one of the three buttons ends up checked.
    g::Check(*this, kSelectorTool, m_nDefaultTool != 1 && m_nDefaultTool != 2);
    g::Check(*this, kPanTool, m_nDefaultTool == 1);
    g::Check(*this, kAutoScrollTool, m_nDefaultTool == 2);
    return 1;
}

void CVViewOptionPage::ShowDefaults(CVProperties* options, const CVLayoutManager* layout)
{
    namespace g = vviewoptionpagegui;
    // Without a layout manager the count is taken as -1, which selects the last entry.
    SelectAutoClose(layout != nullptr ? layout->GetAutoCloseCount() : -1);
    m_autoLoading.SetCurSel(m_autoLoading.GetCount() - 1);
    // Covers the two demographic fonts only; the opened-exam font has its own record in the option
    // set and is shown by ShowOpenedFontRecord.
    for (int i = 0; i < 2; ++i) {
        const FontControls& f = kFonts[i];
        m_sizes[i].SetCurSel(g::ExactIndex(m_sizes[i], L"16"));
        g::SelectFace(m_faces[i], CString());
        g::Check(*this, f.bold, false);
        g::Check(*this, f.italic, f.italicByDefault);
        SetFontColour(i, f.colourByDefault);
    }
    ShowOpenedFontRecord(options);
    for (UINT id : {kAutoPlay, kConfirmReset, kResetSelected})
        g::Check(*this, id, true);
    // The layout manager's flags stand for keys the configuration does not hold yet.
    g::Check(*this, kConfirmClose, layout == nullptr || layout->GetConfirmBeforeClose() == 1);
    // With no layout manager this warning is off while the close confirmation above is on, the
    // same fallbacks that ReadKeys passes for the two keys.
    g::Check(*this, kWarnNotAllViewed, layout != nullptr && layout->Core().GetWarnNotAllViewed() == 1);
    m_duration.SetCurSel(g::ExactIndex(m_duration, L"1 sec"));
    m_nDefaultTool = 0;
    m_modificationCheck.SetCurSel(g::ExactIndex(m_modificationCheck, L"None"));
    g::Check(*this, kConfirmModification, false);
}

// The opened-exam font as the option set keeps it (when the configuration has no GUI_Option).
void CVViewOptionPage::ShowOpenedFontRecord(CVProperties* options)
{
    namespace g = vviewoptionpagegui;
    _ANNOTATE_PROPERTY_FONT record;
    // Filled in before the read so that face and size have usable values when there is no option
    // set.
    record.faceName = g::kRecordFace;
    record.size = g::kRecordSize;
    if (options != nullptr)
        options->GetProperty(kFonts[2].record, &record, nullptr);
    const int size = g::ExactIndex(m_sizes[2], g::Number(record.size));
    // A size the list lacks leaves the present selection alone instead of clearing it.
    if (size >= 0)
        m_sizes[2].SetCurSel(size);
    g::SelectFace(m_faces[2], record.faceName);
    g::Check(*this, kOpenedItalic, record.italic != 0);
    g::Check(*this, kOpenedBold, false);
    SetFontColour(2, 0);
}

void CVViewOptionPage::ReadKeys(IXMLDOMNodePtr element, CVProperties* options, const CVLayoutManager* layout)
{
    namespace g = vviewoptionpagegui;
    CString text;
    // Used when the key is missing or its text is no valid choice; a stored "-1" or a listed
    // number takes precedence over the layout manager.
    const int count = layout != nullptr ? layout->GetAutoCloseCount() : -1;
    if (!g::KeyText(element, L"Auto_Close_Exam", text))
        SelectAutoClose(count);
    else if (text == L"-1")
        m_autoClose.SetCurSel(m_autoClose.GetCount() - 1);
    else if (const int index = g::ExactIndex(m_autoClose, text); index >= 0 && index < 10)
        m_autoClose.SetCurSel(index);
    else
        SelectAutoClose(count);
    const bool loading = g::KeyText(element, L"Auto_Loading_Sec", text);
    // The number must lie in 1 to 60 and its text must also be in the list. Anything else, a
    // missing key included, selects the last entry.
    const int seconds = loading ? optionrecords::LeadingNumber(text) : 0;
    const int listed = loading && seconds >= 1 && seconds <= 60 ? g::ExactIndex(m_autoLoading, text) : -1;
    m_autoLoading.SetCurSel(listed >= 0 ? listed : m_autoLoading.GetCount() - 1);
    g::CheckByKey(*this, element, L"Confirm_before_close", kConfirmClose,
                  layout != nullptr ? layout->GetConfirmBeforeClose() : 1);
    g::CheckByKey(*this, element, L"Warning_Not_All_Viewed", kWarnNotAllViewed,
                  layout != nullptr ? layout->Core().GetWarnNotAllViewed() : 0);
    // These three switches are read from the option set and not from the element. With no option
    // set the preset of 1 leaves them checked. The ids must agree with the table in
    // WriteOptionKeys.
    for (UINT id : {kAutoPlay, kConfirmReset, kResetSelected})
        g::Check(*this, id,
                 g::IntegerProperty(options,
                                    id == kAutoPlay       ? 12030
                                    : id == kConfirmReset ? 12031
                                                          : 12032,
                                    1) != 0);
    for (const FontControls& f : kFonts)
        ReadFont(element, f);
    ReadDuration(element, options);
    g::CheckByKey(*this, element, L"Auto_GSPS_apply", kAutoGSPS, 0);
    // Without an option set the member keeps its current tool.
    if (options != nullptr)
        m_nDefaultTool = g::IntegerProperty(options, corbant::kOptionDefaultTool, m_nDefaultTool);
    // A missing or empty key selects "None"; a text the list does not know leaves the selection
    // unchanged.
    if (!g::KeyText(element, L"Check_Add_Img_Duration", text) || text.IsEmpty())
        m_modificationCheck.SetCurSel(g::ExactIndex(m_modificationCheck, L"None"));
    else if (const int index = g::ExactIndex(m_modificationCheck, text); index >= 0)
        m_modificationCheck.SetCurSel(index);
    g::CheckByKey(*this, element, L"Chk_Add_Img_Before_Closing", kConfirmModification, 0);
}

void CVViewOptionPage::ReadFont(IXMLDOMNodePtr element, const FontControls& f)
{
    namespace g = vviewoptionpagegui;
    // The stem plus a suffix forms each key, and WriteFont builds the same names, so the suffixes
    // have to change in both places together.
    const CString stem = f.key;
    CString text;
    g::SelectFace(m_faces[f.index], g::KeyText(element, stem + L"_Face", text) ? text : CString());
    // Here any non-zero number checks the box, so "2" means bold, while CheckByKey accepts only
    // "1". A missing or empty key means not bold.
    const bool bold =
        g::KeyText(element, stem + L"_Bold", text) && !text.IsEmpty() && optionrecords::LeadingNumber(text) != 0;
    g::Check(*this, f.bold, bold);
    // Unlike bold, a missing or empty key takes the font's own default, which can differ between
    // the groups.
    const bool italic = g::KeyText(element, stem + L"_Italic", text) && !text.IsEmpty()
                            ? optionrecords::LeadingNumber(text) != 0
                            : f.italicByDefault;
    g::Check(*this, f.italic, italic);
    const bool coloured = g::KeyText(element, stem + L"_Color", text) && !text.IsEmpty();
    // The colour is stored as the decimal form of the COLORREF: grey 0x808080 is the text
    // "8421504".
    SetFontColour(f.index, coloured ? static_cast<COLORREF>(optionrecords::LeadingNumber(text)) : f.colourByDefault);
    const bool sized = g::KeyText(element, stem + L"_Size", text) && !text.IsEmpty();
    const int index = sized ? g::ExactIndex(m_sizes[f.index], text) : -1;
    // A size the list lacks falls back to 16, except for the opened exam, which keeps its selection.
    if (index >= 0)
        m_sizes[f.index].SetCurSel(index);
    else if (f.index != 2 || !sized)
        m_sizes[f.index].SetCurSel(g::ExactIndex(m_sizes[f.index], L"16"));
}

void CVViewOptionPage::ReadDuration(IXMLDOMNodePtr element, CVProperties* options)
{
    namespace g = vviewoptionpagegui;
    CString text;
    // A missing key ends here, before the option set is touched; an empty or unlisted text goes on
    // and counts as 1 second below.
    if (!g::KeyText(element, L"Message_Display_Duration", text)) {
        m_duration.SetCurSel(g::ExactIndex(m_duration, L"1 sec"));
        return;
    }
    if (text.IsEmpty())
        m_duration.SetCurSel(g::ExactIndex(m_duration, L"1 sec"));
    else if (const int index = g::ExactIndex(m_duration, text); index >= 0)
        m_duration.SetCurSel(index);
    if (options == nullptr)
        return;
    float seconds = 1.0F;
    options->GetProperty(g::kMessageTime, &seconds, nullptr);
    // The configuration's text wins over the option set. If the set holds 2.0 and the text is "3
    // sec", 3.0 is written during loading; equal values cause no write. Comparing the floats
    // directly works because 0, 0.5, 1, 2 and 3 are all represented exactly.
    float stored = DurationToSeconds(text);
    if (seconds != stored)
        options->SetProperty(g::kMessageTime, &stored, nullptr);
}

// Collects the page's values into the element, the option set and the layout manager, then stores
// the first two. The result is 1 on every path, so it does not tell the caller whether anything
// was saved.
int CVViewOptionPage::SaveGUIOption()
{
    namespace g = vviewoptionpagegui;
    IXSettingManager* settings = g::Settings();
    IXMLDOMNodePtr element = settings != nullptr ? settings->GetSettingNode(g::kGuiOptionPath) : IXMLDOMNodePtr();
    // Also happens when there is no settings manager: the keys then go into a temporary element
    // that is not stored, but the option set and the layout manager are still updated. If no
    // element can be created, nothing at all is written.
    if (!element)
        element = CreateXMLDocument(L"GUI_Option", FALSE);
    if (!element)
        return 1;
    CVLayoutManager* layout = g::Layout();
    WriteLayoutKeys(element, layout);
    CVProperties* options = FindOptionSet();
    WriteOptionKeys(element, options, layout);
    if (options != nullptr) {
        StoreScreenColor(options);
        // Written once every property of the page is set, so that none is missed at restart.
        options->UpdatePropertyXML();
    }
    if (settings != nullptr) {
        // Has to follow the two writers, which fill the element; this also places a newly created
        // element into the configuration before it is saved.
        settings->SetSettingNode(L"General", L"GUI_Option", element);
        settings->SaveSetting();
    }
    if (layout != nullptr) {
        // The modes are handed to the layout manager alone and are not among the keys written
        // above.
        if (m_nOpenMode == 0 || m_nOpenMode == 1)
            layout->SetOpenMode(m_nOpenMode, 0);
        if (m_nDisplayMode == 0 || m_nDisplayMode == 1)
            layout->SetDisplayMode(m_nDisplayMode, 0);
    }
    auto* toolbox = GetViewerObject<CVToolboxDataManager>(corbant::kViewerToolboxDataManager);
    // Comes after the options are stored, so the default tool is already set when the toolbox
    // button is refreshed.
    if (CVTBContainerData* container = toolbox != nullptr ? toolbox->GetTBContainerData() : nullptr)
        container->RefreshButton(g::kRefreshToolbox, 0);
    return 1;
}

void CVViewOptionPage::WriteLayoutKeys(IXMLDOMNodePtr element, CVLayoutManager* layout)
{
    namespace g = vviewoptionpagegui;
    const int closeIndex = m_autoClose.GetCurSel();
    // Index 2 gives 3 and the last entry gives -1. The test for no selection must come first: in
    // an empty list both the index and the count less one are -1, which would otherwise read as
    // the last entry. No selection is stored as 0, which SelectAutoClose shows as no selection
    // again.
    const int autoClose = closeIndex < 0 ? 0 : closeIndex == m_autoClose.GetCount() - 1 ? -1 : closeIndex + 1;
    const int fromWorklist = g::Checked(*this, kOpenFromWorklist) ? 1 : 0;
    g::WriteKey(element, L"Auto_Close_Exam", g::Number(autoClose));
    g::WriteKey(element, L"Open_Exam_From_Worklist", g::Number(fromWorklist));
    const int selected = optionrecords::LeadingNumber(g::SelectedText(m_autoLoading));
    // Rounds down to whole tens by integer division, so 45 becomes 40 and 60 stays 60. A number
    // outside 1 to 60 is stored as 60.
    const int seconds = selected >= 1 && selected <= 60 ? selected / 10 * 10 : 60;
    g::WriteKey(element, L"Auto_Loading_Sec", g::Number(seconds));
    const int confirm = g::Checked(*this, kConfirmClose) ? 1 : 0;
    const int warn = g::Checked(*this, kWarnNotAllViewed) ? 1 : 0;
    g::WriteKey(element, L"Confirm_before_close", g::Number(confirm));
    g::WriteKey(element, L"Warning_Not_All_Viewed", g::Number(warn));
    // The keys are already written at this point, so the choices reach the configuration even
    // without a layout manager to take them at once.
    if (layout == nullptr)
        return;
    layout->Core().SetAutoCloseOption(autoClose, fromWorklist);
    layout->SetAutoLoadingSec(seconds);
    layout->Core().SetConfirmBeforeClose(confirm);
    layout->Core().SetWarnNotAllViewed(warn);
}

void CVViewOptionPage::WriteOptionKeys(IXMLDOMNodePtr element, CVProperties* options, CVLayoutManager* layout)
{
    namespace g = vviewoptionpagegui;
    for (const FontControls& f : kFonts) {
        WriteFont(element, f);
        if (options != nullptr)
            StoreFontRecord(options, f);
    }
    if (options != nullptr) {
        const struct {
            UINT id;
            UINT control;
        } switches[] = {{12030, kAutoPlay}, {12031, kConfirmReset}, {12032, kResetSelected}};
        for (const auto& s : switches) {
            // A local variable, because the property is passed by address.
            int on = g::Checked(*this, s.control) ? 1 : 0;
            options->SetProperty(s.id, &on, nullptr);
        }
        options->SetProperty(corbant::kOptionDefaultTool, &m_nDefaultTool, nullptr);
    }
    // The duration is kept twice, as the list's text in the element and as seconds in the option
    // set; ReadDuration brings the two back into line if they differ.
    const CString duration = g::SelectedText(m_duration);
    g::WriteKey(element, L"Message_Display_Duration", duration);
    if (options != nullptr) {
        float seconds = DurationToSeconds(duration);
        options->SetProperty(g::kMessageTime, &seconds, nullptr);
    }
    g::WriteKey(element, L"Auto_GSPS_apply", g::Checked(*this, kAutoGSPS) ? L"1" : L"0");
    const CString check = g::SelectedText(m_modificationCheck);
    g::WriteKey(element, L"Check_Add_Img_Duration", check);
    // The key keeps the list's text, while the layout manager gets the number: an entry starting
    // with 30 switches the check on with 30.
    const int checkSeconds = optionrecords::LeadingNumber(check);
    const int confirmModification = g::Checked(*this, kConfirmModification) ? 1 : 0;
    g::WriteKey(element, L"Chk_Add_Img_Before_Closing", g::Number(confirmModification));
    if (layout == nullptr)
        return;
    // "None", and a list left without a selection, switch the check off.
    if (check == L"None" || checkSeconds < 1)
        layout->Core().SetCheckAddImage(0, 10);
    else
        layout->Core().SetCheckAddImage(1, checkSeconds);
    layout->Core().SetConfirmModification(confirmModification);
}

void CVViewOptionPage::WriteFont(IXMLDOMNodePtr element, const FontControls& f)
{
    namespace g = vviewoptionpagegui;
    const CString stem = f.key;
    g::WriteKey(element, stem + L"_Face", g::SelectedText(m_faces[f.index]));
    g::WriteKey(element, stem + L"_Bold", g::Checked(*this, f.bold) ? L"1" : L"0");
    g::WriteKey(element, stem + L"_Italic", g::Checked(*this, f.italic) ? L"1" : L"0");
    // Written as a signed decimal number, the form ReadFont parses.
    g::WriteKey(element, stem + L"_Color", g::Number(static_cast<int>(m_crFonts[f.index])));
    g::WriteKey(element, stem + L"_Size", g::SelectedText(m_sizes[f.index]));
}

void CVViewOptionPage::StoreFontRecord(CVProperties* options, const FontControls& f)
{
    namespace g = vviewoptionpagegui;
    CString face = g::SelectedText(m_faces[f.index]);
    // The record never gets an empty face, although WriteFont stores the empty text for the same
    // cleared selection. The size is treated alike: with nothing usable selected, the record takes
    // 16.
    if (face.IsEmpty())
        face = g::kRecordFace;
    const int listed = optionrecords::LeadingNumber(g::SelectedText(m_sizes[f.index]));
    const int size = listed > 0 ? listed : g::kRecordSize;
    const int bold = g::Checked(*this, f.bold) ? 1 : 0;
    const int italic = g::Checked(*this, f.italic) ? 1 : 0;
    const int colour = static_cast<int>(m_crFonts[f.index]);
    // The id decides the structure, since the property is passed by address and its type must fit
    // the record. ShowOpenedFontRecord reads the opened-exam font through this same annotation
    // structure.
    if (f.record == 12123) {
        _ANNOTATE_PROPERTY_FONT record;
        // Read first so that fields the page does not set keep their stored values. The
        // demographic record further down is built afresh instead.
        options->GetProperty(f.record, &record, nullptr);
        record.faceName = face;
        record.size = size;
        record.bold = bold;
        record.italic = italic;
        record.colour = colour;
        options->SetProperty(f.record, &record, nullptr);
        return;
    }
    _DEMOGRAPHIC_FONTINFO record;
    record.Face = face;
    record.Size = size;
    record.Bold = bold;
    record.Italic = italic;
    record.Colour = colour;
    options->SetProperty(f.record, &record, nullptr);
}

void CVViewOptionPage::StoreScreenColor(CVProperties* options)
{
    if (options == nullptr)
        return;
    // The order fixes the ids: 12090 takes the VOI colour, 12091 the crop colour and 12092 the
    // demographic colour. Reordering the array would swap the stored colours.
    int colours[3] = {static_cast<int>(m_crVOI), static_cast<int>(m_crCrop), static_cast<int>(m_crDemographic)};
    for (int i = 0; i < 3; ++i)
        options->SetProperty(12090 + static_cast<UINT>(i), &colours[i], nullptr);
}
