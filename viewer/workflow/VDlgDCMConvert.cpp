/*
 * Asks for the folder, file prefix, format, quality, codec and bitrate of an export and remembers
 * the answers in the settings. OnInitDialog reads the stored values, attaches the controls, then
 * fills the codec list and after it the format list, whose rules depend on the codecs. m_nMode
 * decides which formats are offered: -1 by frame count, -2 by privilege as well, 1 to 5 one fixed
 * format. The list handlers keep the dependent fields enabled or greyed. OnOK turns the controls
 * into members, makes the folder and saves the settings.
 */
#include "viewer/workflow/VDlgDCMConvert.h"

#include "Wendril/EXResMngr.h"
#include "api/framework/ApiHelpers.h"
#include "api/framework/CorbantEntry.h"
#include "api/host/ObjectIds.h"
#include "api/host/IXSettingManager.h"
#include "api/host/XmlHelpers.h"
#include "api/study/VDataStudyInfo.h"
#include "base/FileStatus.h"
#include "base/FileSystem.h"
#include "base/PrivateFolder.h"
#include "base/CodePage.h"
#include "ui/DataExchange.h"
#include "ui/ShellBrowse.h"
#include "ui/WinStyles.h"
#include "viewer/module/ViewerMLSupport.h"

#include <algorithm>
#include <cstdlib>
#include <cwchar>
#include <cwctype>
#include <string>

namespace vdlgdcmconvert {

constexpr UINT kDialogTheme = 903000022;
constexpr UINT kButtonTheme = 901000022;
constexpr UINT kListTheme = 902000022;
constexpr UINT kEditTheme = 904000022;
// Why the format list is empty: the user holds none of the export privileges.
constexpr UINT kNoFormatText = 1541;

// The order is that of kDicom to kTiff, and FillTypeList deletes entries by these numbers, so
// labels, keys and constants must change together.
constexpr const wchar_t* kTypeLabels[] = {L"Original DICOM File (*.dcm)", L"Jpeg File (*.jpg)", L"Bitmap File (*.bmp)",
                                          L"Movie File (*.avi)", L"TIFF File (*.tif)"};
// Each key has to occur in its own label and in no other, because TypeOfText recognises the format
// by it.
constexpr const wchar_t* kTypeKeys[] = {L"dcm", L"jpg", L"bmp", L"avi", L"tif"};
constexpr int kDicom = 0, kJpeg = 1, kBmp = 2, kAvi = 3, kTiff = 4;
constexpr const wchar_t* kQualityLabels[] = {L"Lossy - Best", L"Lossy - Good", L"Lossy - Normal", L"Lossy - Bad",
                                             L"Lossy - Worst"};
// Parallel to kQualityLabels: the entry at index 2, "Lossy - Normal", stands for 10.
constexpr int kQualityValues[] = {25, 15, 10, 5, 1};
// The index is the codec id that is written to the settings, so a new codec belongs at the end.
constexpr const wchar_t* kCodecLabels[] = {L"No Compression", L"MPEG4", L"XVID", L"WMV", L"MPEG2", L"FLV"};
constexpr wchar_t kSettingPath[] = L"//viewer_config/General/Convert_Setting";

// A stored number: 0 when the text is empty or no number.
int NumberOf(const CString& text)
{
    // Reading stops at the first character that is no digit: "12kb" gives 12.
    return static_cast<int>(std::wcstol(static_cast<LPCWSTR>(text), nullptr, 10));
}

IXSettingManager* Settings()
{
    return GetGlobalObject<IXSettingManager>(corbant::kGlobalSettingManager);
}

// The type whose key the entry's text holds first, 0 for none.
int TypeOfText(const CString& text)
{
    for (int type = 0; type < 5; ++type)
        if (text.Find(kTypeKeys[type]) >= 0)
            return type;
    // Also the answer for empty text, and equal to kDicom; callers cannot tell the two apart.
    return 0;
}

int StartAt(HWND window, UINT message, LPARAM, LPARAM folder)
{
    // The start folder can be selected only once the browse window is ready. TRUE says that the
    // last argument is a path string and not an item list.
    if (message == BFFM_INITIALIZED && folder != 0)
        ::SendMessageW(window, BFFM_SETSELECTIONW, TRUE, folder);
    return 0;
}

} // namespace vdlgdcmconvert

// The values read from the settings, with the defaults that hold when the node is missing. The has
// flags separate an entry that is absent from one that is present but empty.
struct CVDlgDCMConvert::Stored {
    bool found = false;
    bool hasFolder = false, hasType = false, hasCodec = false;
    CString folder;
    int subFolder = 0;
    CString prefix = L"FILE";
    int type = 0;
    int quality = 25;
    int codec = 0;
    int bitrate = 2000;
};

CVDlgDCMConvert::CVDlgDCMConvert(CVDataStudyInfo* study, int frameCount, int mode, CWnd* parent)
    : m_template(MakeTemplate()), m_pStudy(study), m_nFrameCount(frameCount), m_nMode(mode)
{
    // The template is a member because the base class keeps only a pointer to it until the dialog
    // is run.
    InitModalIndirect(&m_template, parent);
}

CVDlgDCMConvert::~CVDlgDCMConvert() = default;

CDialogTemplate CVDlgDCMConvert::MakeTemplate()
{
    CDialogTemplate dialog(L"Convert", WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 0, 0, 260, 150);
    dialog.LText(L"Search Directory", -1, 7, 9, 70, 8)
        .EditText(kFolderEdit, 80, 7, 150, 12, ES_AUTOHSCROLL)
        .PushButton(L"...", kBrowseButton, 233, 7, 20, 12)
        .LText(L"File Name(prefix)", -1, 7, 27, 70, 8)
        .EditText(kPrefixEdit, 80, 25, 80, 12, ES_AUTOHSCROLL)
        .AutoCheckBox(L"Subfolder (ID, Export date)", kSubFolderCheck, 80, 42, 150, 10)
        .LText(L"Convert type", -1, 7, 60, 70, 8)
        .ComboBox(kTypeList, 80, 58, 150, 12, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP)
        .LText(L"JPEG Quality", -1, 7, 78, 70, 8)
        .ComboBox(kQualityList, 80, 76, 100, 12, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP)
        .LText(L"AVI Codec", -1, 7, 96, 70, 8)
        .ComboBox(kCodecList, 80, 94, 100, 12, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP)
        .LText(L"Bitrate", -1, 7, 114, 70, 8)
        .EditText(kBitrateEdit, 80, 112, 50, 12, ES_AUTOHSCROLL)
        .LText(L"kbps", -1, 134, 114, 30, 8)
        .LText(L"", kReasonText, 7, 129, 135, 18)
        .DefPushButton(L"OK", IDOK, 146, 130, 50, 14)
        .PushButton(L"Cancel", IDCANCEL, 203, 130, 50, 14);
    return dialog;
}

CString CVDlgDCMConvert::ExportsFolder()
{
    return UserDataFolder();
}

CString CVDlgDCMConvert::PathComponent(const CString& text)
{
    // Makes one folder name out of free text: separators, control characters and each pair of dots
    // become an underscore. "A/B..C" gives "A_B_C", while a single dot stays, as in "A.B".
    CString safe;
    for (int i = 0; i < text.GetLength(); ++i) {
        const wchar_t c = text[i];
        const bool dotPair = c == L'.' && i + 1 < text.GetLength() && text[i + 1] == L'.';
        if (c == L'/' || c == L'\\' || std::iswcntrl(static_cast<wint_t>(c)) != 0 || dotPair) {
            safe += L'_';
            if (dotPair)
                ++i;
            continue;
        }
        safe += c;
    }
    return safe;
}

CString CVDlgDCMConvert::SubfolderName(const CString& patientId, const std::tm& day)
{
    // Room for the eight digits of the date and the closing zero.
    wchar_t date[16] = L"";
    std::wcsftime(date, 16, L"%Y%m%d", &day);
    // The id is cleaned but the date needs no cleaning: "12/3" gives "12_3_" and the eight digits.
    // An empty id leaves the underscore in front.
    return PathComponent(patientId) + L"_" + date;
}

void CVDlgDCMConvert::ReadStored(Stored& stored) const
{
    IXSettingManager* settings = vdlgdcmconvert::Settings();
    const IXMLDOMNodePtr element = settings != nullptr ? settings->GetSettingNode(vdlgdcmconvert::kSettingPath) : nullptr;
    // Without the node the defaults in stored remain and found stays false.
    if (!element)
        return;
    using vdlgdcmconvert::NumberOf;
    stored.found = true;
    // Returns empty text both for a missing child and for an empty one; callers that need the
    // difference pass present.
    const auto text = [&element](LPCWSTR child, bool* present) {
        const IXMLDOMNodePtr node = SelectSingleNode(element, child);
        if (present != nullptr)
            *present = static_cast<bool>(node);
        return node ? GetNodeText(node) : CString();
    };
    stored.folder = text(L"save_path", &stored.hasFolder);
    stored.subFolder = NumberOf(text(L"gen_subfolder", nullptr)) != 0 ? 1 : 0;
    const CString prefix = text(L"cvt_filename", nullptr);
    stored.prefix = prefix.IsEmpty() ? CString(L"FILE") : prefix;
    stored.type = NumberOf(text(L"cvt_Image_type", &stored.hasType));
    const CString quality = text(L"cvt_jpg_quality", nullptr);
    // Only empty text falls back to 25. Text that is no number gives 0, for which SelectQuality
    // picks the first entry.
    stored.quality = quality.IsEmpty() ? 25 : NumberOf(quality);
    stored.codec = NumberOf(text(L"cvt_avi_codec", &stored.hasCodec));
    const CString bitrate = text(L"cvt_avi_quality", nullptr);
    // The child is named cvt_avi_quality but holds the bitrate; zero and negative values are
    // raised to 1.
    stored.bitrate = bitrate.IsEmpty() ? 2000 : std::max(1, NumberOf(bitrate));
}

CString CVDlgDCMConvert::DefaultFolder(const Stored& stored) const
{
    // A stored folder wins even when it is empty, since only its presence is tested.
    return stored.hasFolder ? stored.folder : ExportsFolder();
}

void CVDlgDCMConvert::ThemeControls()
{
    namespace c = vdlgdcmconvert;
    // The array order fixes the member indexes used everywhere else: m_lists holds format, quality
    // and codec, m_edits holds folder, prefix and bitrate.
    const int edits[] = {kFolderEdit, kPrefixEdit, kBitrateEdit};
    const int lists[] = {kTypeList, kQualityList, kCodecList};
    const int buttons[] = {kBrowseButton, kSubFolderCheck, IDOK, IDCANCEL};
    for (int i = 0; i < 3; ++i) {
        // Attached before the resources are looked up, because the lists and fields are used
        // through these members even when no theme is available.
        m_edits[i].SubclassDlgItem(static_cast<UINT>(edits[i]), this);
        m_lists[i].SubclassDlgItem(static_cast<UINT>(lists[i]), this);
    }
    for (int i = 0; i < 4; ++i)
        m_buttons[i].SubclassDlgItem(static_cast<UINT>(buttons[i]), this);
    CRect rect;
    // The dialog will be centred on its parent, so the parent's monitor supplies the theme.
    CWnd* parent = GetParent();
    (parent != nullptr ? parent : this)->GetWindowRect(&rect);
    auto* resources = static_cast<CEXResMngr*>(GetResManager(rect.CenterPoint()));
    if (resources == nullptr)
        return;
    SetTheme(resources->GetTheme(c::kDialogTheme));
    // The reason for an empty format list reads as the dialog's other labels do.
    SubClassStatic(GetDlgItem(kReasonText));
    for (int i = 0; i < 3; ++i) {
        m_edits[i].SetTheme(resources->GetTheme(c::kEditTheme));
        m_lists[i].SetTheme(resources->GetTheme(c::kListTheme));
    }
    for (CEXButton& button : m_buttons)
        button.SetTheme(resources->GetTheme(c::kButtonTheme));
}

void CVDlgDCMConvert::SelectQuality(int value)
{
    // Entry 0 serves both the value 25 and any value not in the table, so the search starts at 1.
    // A value of 10 selects entry 2.
    int entry = 0;
    for (int i = 1; i < 5; ++i)
        if (vdlgdcmconvert::kQualityValues[i] == value)
            entry = i;
    m_lists[1].SetCurSel(entry);
}

void CVDlgDCMConvert::FillCodecList(const Stored& stored)
{
    // The three vectors run parallel to the combo box entries: label, codec id, and whether the
    // codec takes a bitrate.
    m_codecLabels.clear();
    m_codecIds.clear();
    m_codecBitrate.clear();
    // Mode 2 leaves out "No Compression", so entry 0 is then codec 1. From here on an entry must
    // be translated through m_codecIds and not used as an id.
    for (int id = m_nMode == 2 ? 1 : 0; id < 6; ++id) {
        m_codecLabels.push_back(vdlgdcmconvert::kCodecLabels[id]);
        m_codecIds.push_back(id);
        m_codecBitrate.push_back(id != 0);
    }
    m_lists[2].ResetContent();
    for (const CString& label : m_codecLabels)
        m_lists[2].AddString(label);
    // Finds the stored codec's entry for the bitrate rule only: stored codec 3 is entry 3, or
    // entry 2 in mode 2. A stored 0 or an unknown codec leaves entry 0.
    int entry = 0;
    for (size_t i = 0; i < m_codecIds.size(); ++i)
        if (stored.codec != 0 && m_codecIds[i] == stored.codec)
            entry = static_cast<int>(i);
    m_bBitrateEnabled = m_codecBitrate[static_cast<size_t>(entry)];
    m_edits[2].EnableWindow(m_bBitrateEnabled);
    m_nBitrate = stored.bitrate;
    // MPEG4 is offered first whatever was stored.
    m_lists[2].SetCurSel(m_nMode == 2 ? 0 : 1);
}

void CVDlgDCMConvert::FillPrivilegedTypes()
{
    // Expects the full list of five labels, since the deletions below go by the format constants.
    CComboBox& types = m_lists[0];
    const bool exportRight = CheckPrivilege(405) != 0 || CheckPrivilege(406) != 0;
    if (CheckPrivilege(402) != 0) {
        if (m_nFrameCount == 1) {
            types.SetCurSel(vdlgdcmconvert::kTiff);
        } else {
            // Deleted from the highest index down, so the remaining indexes stay right. What is
            // left is DICOM at 0 and the movie at 1.
            for (int type : {vdlgdcmconvert::kTiff, vdlgdcmconvert::kBmp, vdlgdcmconvert::kJpeg})
                types.DeleteString(static_cast<UINT>(type));
            types.SetCurSel(1);
        }
    } else {
        // Without privilege 402 only the DICOM entry survives, and nothing is selected.
        while (types.GetCount() > 1)
            types.DeleteString(1);
        types.SetCurSel(-1);
    }
    // DICOM is always entry 0 at this point. It is removed last, because removing it earlier would
    // shift the indexes used above; if it was the only entry, the list ends up empty.
    if (!exportRight && types.GetCount() > 0)
        types.DeleteString(0);
}

void CVDlgDCMConvert::FillTypeList(const Stored& stored)
{
    namespace c = vdlgdcmconvert;
    CComboBox& types = m_lists[0];
    types.ResetContent();
    for (const wchar_t* label : c::kTypeLabels)
        types.AddString(label);
    if (m_nMode == -1) {
        // A single frame cannot become a movie, and several frames are offered only as DICOM or a
        // movie. The still formats go from the highest index down, which keeps the lower indexes
        // valid.
        if (m_nFrameCount == 1) {
            types.DeleteString(c::kAvi);
        } else {
            for (int type : {c::kTiff, c::kBmp, c::kJpeg})
                types.DeleteString(static_cast<UINT>(type));
        }
        types.SetCurSel(0);
        if (stored.hasType) {
            m_nImageType = stored.type;
            // Looked up by label, because deletions have shifted the entries: with one frame TIFF
            // is type 4 but stands at index 3. A stored movie type is not found then, and entry 0
            // stays selected.
            const int at = stored.type >= 0 && stored.type < 5 ? types.FindStringExact(-1, c::kTypeLabels[stored.type]) : -1;
            if (at >= 0)
                types.SetCurSel(at);
        }
        SelectQuality(stored.found ? stored.quality : 25);
        // Sets m_nImageType again from the entry really selected, so a stored type that is not on
        // offer does not survive.
        ApplyTypeRule();
        return;
    }
    if (m_nMode == -2) {
        FillPrivilegedTypes();
        ApplyTypeRule();
        return;
    }
    types.ResetContent();
    // Mode minus one is the index: mode 1 is DICOM, 2 the movie, 3 bitmap, 4 JPEG and 5 TIFF,
    // which differs from the order of the format constants.
    const int modeTypes[] = {c::kDicom, c::kAvi, c::kBmp, c::kJpeg, c::kTiff};
    // Any other mode leaves the list empty; OnInitDialog then has UpdateOkButton grey OK.
    if (m_nMode < 1 || m_nMode > 5)
        return;
    const int type = modeTypes[m_nMode - 1];
    types.AddString(c::kTypeLabels[type]);
    types.SetCurSel(0);
    m_nImageType = type;
    m_lists[1].EnableWindow(type == c::kJpeg || type == c::kTiff);
    m_lists[2].EnableWindow(type == c::kAvi);
    // Mode 2 offers no codec without a bitrate, so the field needs no second condition here.
    m_edits[2].EnableWindow(type == c::kAvi);
}

void CVDlgDCMConvert::EnableFor(int type)
{
    namespace c = vdlgdcmconvert;
    m_lists[1].EnableWindow(type == c::kJpeg);
    m_lists[2].EnableWindow(type == c::kAvi);
    // The bitrate needs both a movie format and a codec that takes one.
    m_edits[2].EnableWindow(type == c::kAvi && m_bBitrateEnabled);
}

void CVDlgDCMConvert::ApplyTypeRule()
{
    CComboBox& types = m_lists[0];
    const int at = types.GetCurSel();
    // The format is taken from the entry's text, since its index depends on which formats were
    // removed. With nothing selected the text is empty and the type becomes 0.
    CString text;
    if (at >= 0)
        types.GetLBText(at, text);
    m_nImageType = vdlgdcmconvert::TypeOfText(text);
    EnableFor(m_nImageType);
    // Until now the bitrate flag may still come from the stored codec; this sets it and the field
    // for the codec actually selected.
    if (m_nImageType == vdlgdcmconvert::kAvi)
        OnSelChangeAviCodec();
    UpdateOkButton();
}

void CVDlgDCMConvert::UpdateOkButton()
{
    // Without a format on offer OK would export as DICOM, which the user was not offered: it is
    // greyed, and the dialog says why the list is empty.
    const bool offered = m_lists[0].GetCount() > 0;
    if (CWnd* ok = GetDlgItem(IDOK))
        ok->EnableWindow(offered ? TRUE : FALSE);
    SetDlgItemText(kReasonText, offered ? CString() : CVViewerMLSupport::GetString(vdlgdcmconvert::kNoFormatText));
}

std::vector<CString> CVDlgDCMConvert::GetOfferedTypes() const
{
    // Read from the combo box itself, so it reflects what mode, frame count and privileges have
    // left.
    std::vector<CString> offered;
    for (int i = 0; i < m_lists[0].GetCount(); ++i) {
        CString text;
        m_lists[0].GetLBText(i, text);
        offered.push_back(text);
    }
    return offered;
}

BOOL CVDlgDCMConvert::OnInitDialog()
{
    CEXDialog::OnInitDialog();
    Stored stored;
    // Read before anything is filled, as the lists below choose their entries from these values.
    ReadStored(stored);
    m_bSubFolder = stored.subFolder;
    m_strFilePrefix = stored.prefix;
    m_nJpegQuality = stored.quality;
    ThemeControls();
    for (const wchar_t* label : vdlgdcmconvert::kQualityLabels)
        m_lists[1].AddString(label);
    SelectQuality(m_nJpegQuality);
    // Must come before FillTypeList: choosing the movie format there looks up the selected codec
    // in the vectors filled here.
    FillCodecList(stored);
    FillTypeList(stored);
    // Kept for OnBrowseFolder, which starts at the stored folder even after the path field has
    // been edited.
    m_hasStoredFolder = stored.hasFolder;
    m_storedFolder = stored.folder;
    m_strSavePath = DefaultFolder(stored);
    // Writes the members to the controls, so it follows the last change of path, prefix and
    // bitrate.
    UpdateData(FALSE);
    UpdateOkButton();
    CenterWindow(GetParent());
    return TRUE;
}

void CVDlgDCMConvert::DoDataExchange(CDataExchange* dx)
{
    CEXDialog::DoDataExchange(dx);
    DDX_Text(dx, kFolderEdit, m_strSavePath);
    DDX_Text(dx, kPrefixEdit, m_strFilePrefix);
    DDX_Check(dx, kSubFolderCheck, m_bSubFolder);
    // The bitrate passes through as text, so an entry that is no number becomes 1 when saved and
    // does not fail the exchange.
    CString bitrate;
    if (!dx->m_bSaveAndValidate)
        bitrate.Format(L"%d", m_nBitrate);
    DDX_Text(dx, kBitrateEdit, bitrate);
    if (dx->m_bSaveAndValidate)
        m_nBitrate = std::max(1, vdlgdcmconvert::NumberOf(bitrate));
}

void CVDlgDCMConvert::OnSelChangeConvertType()
{
    ApplyTypeRule();
}

void CVDlgDCMConvert::OnSelChangeAviCodec()
{
    const int at = m_lists[2].GetCurSel();
    // With no selection the previous codec and bitrate flag stay in force.
    if (at < 0 || at >= static_cast<int>(m_codecIds.size()))
        return;
    CString text;
    m_lists[2].GetLBText(at, text);
    // The id is taken only if the entry still carries the label expected at that index.
    if (text == m_codecLabels[static_cast<size_t>(at)])
        m_nAviCodec = m_codecIds[static_cast<size_t>(at)];
    m_bBitrateEnabled = m_codecBitrate[static_cast<size_t>(at)];
    m_edits[2].EnableWindow(m_bBitrateEnabled);
}

void CVDlgDCMConvert::OnChangeBitrate()
{
    // Ignores the change this method makes itself, and one that comes before ThemeControls has
    // attached the field.
    if (m_inBitrateChange || m_edits[2].GetSafeHwnd() == nullptr)
        return;
    CString text;
    m_edits[2].GetWindowText(text);
    m_nBitrate = vdlgdcmconvert::NumberOf(text);
    if (m_nBitrate > 0)
        return;
    m_nBitrate = 1;
    // SetWindowText sends EN_CHANGE before it returns, so without the flag this method would be
    // entered again from within itself.
    m_inBitrateChange = true;
    // Clearing the field or typing 0 therefore shows 1 at once.
    m_edits[2].SetWindowText(L"1");
    m_inBitrateChange = false;
}

void CVDlgDCMConvert::OnBrowseFolder()
{
    if (m_nMode != -1)
        UpdateData(TRUE);
    Stored stored;
    stored.hasFolder = m_hasStoredFolder;
    stored.folder = m_storedFolder;
    const CString start = DefaultFolder(stored);
    wchar_t name[MAX_PATH] = L"";
    BROWSEINFOW info{};
    info.hwndOwner = m_hWnd;
    info.pszDisplayName = name;
    info.ulFlags = BIF_NEWDIALOGSTYLE | BIF_RETURNONLYFSDIRS;
    // An empty start folder sets no callback, and the browse window opens at its own default.
    // Otherwise lParam points into start, which has to live until the call returns.
    if (!start.IsEmpty()) {
        info.lpfn = &vdlgdcmconvert::StartAt;
        info.lParam = reinterpret_cast<LPARAM>(static_cast<LPCWSTR>(start));
    }
    // Null when the user cancels; path and fields are then left as they were.
    LPITEMIDLIST chosen = SHBrowseForFolderW(&info);
    if (chosen == nullptr)
        return;
    wchar_t path[MAX_PATH] = L"";
    // An item without a file system path leaves the previous folder in place.
    if (SHGetPathFromIDListW(chosen, path))
        m_strSavePath = path;
    // The item list belongs to the caller and is released whether or not it gave a path.
    ILFree(chosen);
    UpdateData(FALSE);
}

void CVDlgDCMConvert::MakeFolders(const CString& folder) const
{
    // Nothing to do for an empty path or a folder that exists already.
    if (folder.IsEmpty() || PathFileExists(folder))
        return;
    // Level by level; what stands before the first separator is the root, never made.
    for (int at = folder.Find(L'/'); at >= 0; at = folder.Find(L'/', at + 1)) {
        if (at == folder.Find(L'/'))
            continue;
        const CString part = folder.Left(at);
        if (!PathFileExists(part))
            CreateDirectoryW(part, nullptr);
    }
    // The loop ends at the last separator, so the deepest folder is made here. For "/a/b/c" the
    // loop makes "/a" and "/a/b", and this line the rest.
    CreateDirectoryW(folder, nullptr);
}

void CVDlgDCMConvert::WriteSettings()
{
    IXSettingManager* settings = vdlgdcmconvert::Settings();
    if (settings == nullptr)
        return;
    // A first save finds no node, so a new element is made and filled in the same way.
    IXMLDOMNodePtr element = settings->GetSettingNode(vdlgdcmconvert::kSettingPath);
    if (!element)
        element = CreateXMLDocument(L"Convert_Setting", FALSE);
    if (!element)
        return;
    // The codec is taken from the list here because the fixed modes set up their controls without
    // calling OnSelChangeAviCodec.
    const int codec = m_lists[2].GetCurSel();
    if (codec >= 0 && codec < static_cast<int>(m_codecIds.size()))
        m_nAviCodec = m_codecIds[static_cast<size_t>(codec)];
    const auto number = [](int value) {
        CString text;
        text.Format(L"%d", value);
        return text;
    };
    // The child names must match those in ReadStored, or a value is saved but not found at the
    // next opening.
    const std::pair<LPCWSTR, CString> values[] = {
        {L"save_path", m_strSavePath},         {L"gen_subfolder", number(m_bSubFolder != 0 ? 1 : 0)},
        {L"cvt_filename", m_strFilePrefix},    {L"cvt_Image_type", number(m_nImageType)},
        {L"cvt_jpg_quality", number(m_nJpegQuality)}, {L"cvt_avi_codec", number(m_nAviCodec)},
        {L"cvt_avi_quality", number(m_nBitrate)},
    };
    for (const auto& [child, text] : values)
        SetNodeTextByXPath(element, child, text, TRUE);
    // The element goes back to the settings manager before SaveSetting, so that a newly created
    // one is included.
    settings->SetSettingNode(L"General", L"Convert_Setting", element);
    settings->SaveSetting();
}

void CVDlgDCMConvert::OnOK()
{
    // First of all, since everything below works with the members and not with the fields.
    UpdateData(TRUE);
    const int quality = m_lists[1].GetCurSel();
    // Entry to value, the reverse of SelectQuality: entry 1 gives 15. Without a selection the
    // earlier quality stays.
    if (quality >= 0 && quality < 5)
        m_nJpegQuality = vdlgdcmconvert::kQualityValues[quality];
    // A separate copy, so that the patient's subfolder is not saved as the next start folder;
    // WriteSettings stores m_strSavePath.
    m_strExportFolder = m_strSavePath;
    // The subfolder is named after the patient, so without a study the chosen folder is used
    // directly.
    if (m_bSubFolder != 0 && m_pStudy != nullptr) {
        if (m_strExportFolder.IsEmpty() || m_strExportFolder.Right(1) != L"/")
            m_strExportFolder += L"/";
        const std::time_t now = std::time(nullptr);
        std::tm today{};
        // The date is the local day, and the reentrant call fills our own structure, not a shared
        // one.
        localtime_r(&now, &today);
        m_strExportFolder += SubfolderName(m_pStudy->GetPatientID(), today);
    }
    MakeFolders(m_strExportFolder);
    WriteSettings();
    EndDialog(IDOK);
}

BOOL CVDlgDCMConvert::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // The low word names the control and the high word the event. Testing both lets other events
    // of the same controls, such as focus changes, go on to the base class with OK and Cancel.
    const int id = LOWORD(wParam);
    const int code = HIWORD(wParam);
    if (id == kBrowseButton && code == BN_CLICKED) {
        OnBrowseFolder();
        return TRUE;
    }
    if (id == kTypeList && code == CBN_SELCHANGE) {
        OnSelChangeConvertType();
        return TRUE;
    }
    if (id == kCodecList && code == CBN_SELCHANGE) {
        OnSelChangeAviCodec();
        return TRUE;
    }
    if (id == kBitrateEdit && code == EN_CHANGE) {
        OnChangeBitrate();
        return TRUE;
    }
    return CEXDialog::OnCommand(wParam, lParam);
}
