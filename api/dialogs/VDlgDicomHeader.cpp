/*
 * Presents the attributes of a DICOM object as a text listing and as a tree, with a summary of
 * size, window values and compression. The object given to SetDcmObject is shown when OnInitDialog
 * runs, and a file picked later goes through LoadDICOMFile; both end in FillAllControl, which
 * clears the old contents and refills the controls. The tree is built by two functions that call
 * each other through nested sequences. Once filled, the controls hold all that searching,
 * expanding and switching views need, so those steps never go back to the object.
 */
#include "api/dialogs/VDlgDicomHeader.h"

#include "Ambrel/DcmApp.h"
#include "Ambrel/DcmItem.h"
#include "Ambrel/DcmObject.h"
#include "Wendril/EXResMngr.h"
#include "api/dialogs/DialogScaling.h"
#include "api/framework/ApiHelpers.h"
#include "api/framework/CorbantEntry.h"
#include "api/framework/VAPIMLSupport.h"
#include "api/framework/WindowHelpers.h"
#include "api/host/ObjectIds.h"
#include "base/PrivateFolder.h"
#include "base/TempFile.h"
#include "ui/CommonControls.h"
#include "ui/FileDialog.h"
#include "ui/User.h"
#include "ui/WinStyles.h"

#include <cstdio>
#include <cwchar>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace vdlgdicomheader {

constexpr UINT kDialogTheme = 903000022;
constexpr UINT kButtonTheme = 901000022;
constexpr UINT kStaticTheme = 912000022;
constexpr UINT kEditTheme = 904000022;

// A tag packs its group in the high 16 bits and its element in the low 16: 0x00280010 is
// (0028,0010).
constexpr unsigned long kTransferSyntax = 0x00020010;
constexpr unsigned long kRows = 0x00280010, kColumns = 0x00280011, kAspect = 0x00280034;
constexpr unsigned long kBitsStored = 0x00280101, kBitsAllocated = 0x00280100, kFrames = 0x00280008;
constexpr unsigned long kSamples = 0x00280002, kCenter = 0x00281050, kWidth = 0x00281051;
constexpr unsigned long kFrameVOI = 0x00289132, kShared = 0x52009229, kPerFrame = 0x52009230;
constexpr unsigned long kComments = 0x00204000, kBeforePixelData = 0x7FE00000;

// The state handed through the toolkit's void pointer to AddAttributeRow: the row under which new
// rows go and how many sequence levels lie above it.
struct TreeWalk {
    CTreeListCtrl* tree;
    HTREEITEM parent;
    int depth;
};

// Sequences deeper than this are listed without their items: the stack is not the file's to spend.
constexpr int kMaxDepth = 256;

// A null object and a failed read both give the caller's default, so the caller can't tell them
// apart from a stored value equal to it.
int IntValue(CDcmObjectCommon* object, unsigned long tag, int absent)
{
    int value = 0;
    return object != nullptr && object->GetValue(tag, &value) == DCM_SUCCESS ? value : absent;
}

// Window values are decimal strings; the summary shows them truncated.
int DecimalValue(CDcmObjectCommon* object, unsigned long tag)
{
    double value = 0;
    return object != nullptr && object->GetValue(tag, &value) == DCM_SUCCESS ? static_cast<int>(value) : 0;
}

bool IsTextVR(MC_VR vr)
{
    // Decides which attributes get their length worked out again from all their values in
    // AddAttributeRow.
    switch (vr) {
    case AE: case AS: case CS: case DA: case DS: case DT: case IS: case LO: case LT: case PN: case SH: case ST:
    case TM: case UC: case UI: case UR: case UT: return true;
    default: return false;
    }
}

// Declared ahead because AddItems and AddAttributeRow call each other: a sequence row lists its
// items, and an item lists its attributes.
DCMRESULT AddAttributeRow(CDcmObjectCommon* object, unsigned long tag, MC_VR vr, int count, void* data);

// Adds one ITEM row per sequence item below the sequence's row and lists the item's attributes
// under it.
void AddItems(CDcmObjectCommon* object, unsigned long tag, TreeWalk& walk, HTREEITEM row)
{
    // The top level has depth 0 and an item's attributes one more than their sequence, so a
    // sequence found at depth 256 keeps its row but gets no children.
    if (walk.depth >= kMaxDepth)
        return;
    CDcmItem item;
    for (DCMRESULT read = object->GetValue(tag, &item); read == DCM_SUCCESS; read = object->GetNextValue(tag, &item)) {
        // Each item gets its own walk, so its attributes hang from its ITEM row while the caller's
        // walk still points at the outer parent.
        TreeWalk inner{walk.tree, walk.tree->InsertItem(L"ITEM", row), walk.depth + 1};
        item.GetAttribute(&inner, &AddAttributeRow);
        // The one item object is used again for the next read, so it is closed first.
        item.Close();
    }
}

// "(GGGG,EEEE)" in upper-case hexadecimal; one row each, so not through the general format.
CString TagText(unsigned long tag)
{
    static constexpr wchar_t kDigits[] = L"0123456789ABCDEF";
    wchar_t text[] = L"(0000,0000)";
    // Each pass places one digit of the group and one of the element, from the right. For
    // 0x00280010 the first pass puts 8 at index 4 and 0 at index 9, the second puts 2 at index 3
    // and 1 at index 8, giving (0028,0010).
    for (int i = 0; i < 4; ++i) {
        text[4 - i] = kDigits[(tag >> (16 + 4 * i)) & 0xF];
        text[9 - i] = kDigits[(tag >> (4 * i)) & 0xF];
    }
    return CString(text);
}

// Callback for GetAttribute: turns one attribute into one row below walk.parent, then descends if
// it is a sequence.
DCMRESULT AddAttributeRow(CDcmObjectCommon* object, unsigned long tag, MC_VR vr, int count, void* data)
{
    auto& walk = *static_cast<TreeWalk*>(data);
    CString name;
    CDcmObjectCommon::GetTagInfo(tag, name);
    // For these the value column stays empty and the length is that of the first value alone;
    // sequences belong here because their content appears as child rows.
    const bool binary = vr == UNKNOWN_VR || vr == OB || vr == OW || vr == OD || vr == OF || vr == OL || vr == OV ||
                        vr == SQ;
    unsigned long length = 0;
    CString value;
    if (binary) {
        object->GetValueLength(tag, 1, &length);
    } else {
        // A non-binary attribute without values gets no row at all, while a binary one is listed
        // whatever its count.
        if (count <= 0)
            return DCM_SUCCESS;
        unsigned long total = 0;
        // Counts the values really read, which can be fewer than count, so that the number of
        // separators added to the length is right.
        int read = 0;
        // Values are numbered from 1: the first comes from GetValue, the rest from GetNextValue,
        // which carries on from there. A failed read ends the loop and keeps the values gathered
        // so far.
        for (int i = 1; i <= count; ++i) {
            CString one;
            if ((i == 1 ? object->GetValue(tag, one) : object->GetNextValue(tag, one)) != DCM_SUCCESS)
                break;
            object->GetValueLength(tag, i, &length);
            // Feeds the text length below: two values of 3 characters give 6, the backslash
            // between them makes 7, and rounding up to even makes 8.
            total += length;
            ++read;
            value += (i == 1 ? L"" : L"\\") + one;
        }
        // A text element's length is the whole value as the file holds it: every value, the
        // backslashes between them and the pad to an even length (not the last value's).
        if (IsTextVR(vr) && read > 0)
            length = (total + static_cast<unsigned long>(read - 1) + 1) & ~1UL;
    }
    CTreeListCtrl& tree = *walk.tree;
    // The row has to exist before AddItems runs, since the items are inserted beneath it.
    const HTREEITEM row = tree.InsertItem(TagText(tag), walk.parent);
    tree.SetItemText(row, CVDlgDicomHeader::kColName, name);
    tree.SetItemText(row, CVDlgDicomHeader::kColVR, CVDlgDicomHeader::VRName(vr));
    tree.SetItemText(row, CVDlgDicomHeader::kColVM, CString(std::to_wstring(count).c_str()));
    tree.SetItemText(row, CVDlgDicomHeader::kColLength, CString(std::to_wstring(length).c_str()));
    // A new row's cells are empty already.
    if (!value.IsEmpty())
        tree.SetItemText(row, CVDlgDicomHeader::kColValue, value);
    if (vr == SQ)
        AddItems(object, tag, walk, row);
    return DCM_SUCCESS;
}

} // namespace vdlgdicomheader

// The base class is given the address of the member template, which therefore lives as long as the
// dialog does.
CVDlgDicomHeader::CVDlgDicomHeader(int frame, CWnd* parent) : m_template(MakeTemplate()), m_nFrame(frame)
{
    InitModalIndirect(&m_template, parent);
}

CVDlgDicomHeader::~CVDlgDicomHeader() = default;

CDialogTemplate CVDlgDicomHeader::MakeTemplate()
{
    // The template carries no controls; CreateControls makes them once the window exists.
    return CDialogTemplate(L"DICOM header information",
                           WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | DS_MODALFRAME, 0, 0, 383, 308,
                           L"Fixedsys", 9);
}

// Only stores the values, without touching a control, so it has to be called before the dialog
// runs: InitControl reads them once. With no object set, the dialog opens empty and a file can
// still be opened from it.
void CVDlgDicomHeader::SetDcmObject(CDcmObject* object, unsigned long fileSize, const CString& path,
                                    unsigned long headerBytes)
{
    m_pObject = object;
    m_nFileSize = fileSize;
    m_strPath = path;
    m_nHeaderBytes = headerBytes;
}

CString CVDlgDicomHeader::ToCommaSeparatedInteger(unsigned long value)
{
    CString text;
    // Splits off three digits at a time from the right: 1234567 gives ",567", then ",234,567", and
    // the remaining 1 goes in front. The zero padding in the group keeps 1002 as "1,002" and not
    // "1,2".
    while (value >= 1000) {
        CString group;
        group.Format(L",%03lu", value % 1000);
        text = group + text;
        value /= 1000;
    }
    CString lead;
    lead.Format(L"%lu", value);
    return lead + text;
}

CString CVDlgDicomHeader::VRName(MC_VR vr)
{
    // Indexed by the numeric value of MC_VR, so the order must follow that enumeration exactly; a
    // new name in the wrong place would shift those after it. Values outside the table read as
    // UNKNOWN_VR.
    static const wchar_t* const names[] = {L"AE", L"AS", L"CS", L"DA", L"DS", L"DT", L"IS", L"LO", L"LT", L"PN",
                                           L"SH", L"ST", L"TM", L"UT", L"UI", L"SS", L"US", L"AT", L"SL", L"UL",
                                           L"FL", L"FD", L"UNKNOWN_VR", L"OB", L"OW", L"OD", L"OF", L"OL", L"SQ",
                                           L"UC", L"UR", L"OV", L"SV", L"UV"};
    const int code = static_cast<int>(vr);
    return code >= 0 && code < static_cast<int>(std::size(names)) ? CString(names[code]) : CString(L"UNKNOWN_VR");
}

CString CVDlgDicomHeader::CompressionText(const CString& uid, double ratio, bool haveRatio)
{
    // The lists below hold only the last part of the UID. Whole strings are compared, so a UID
    // with anything added to it does not match.
    const CString base = L"1.2.840.10008.1.2.4.";
    const wchar_t* const lossy[] = {L"50", L"51", L"52", L"53", L"54", L"55", L"56", L"91"};
    const wchar_t* const lossless[] = {L"70", L"57", L"58", L"65", L"66", L"90"};
    CString kind;
    CString flavour;
    for (const wchar_t* s : lossy)
        if (uid == base + s)
            kind = L"lossy";
    for (const wchar_t* s : lossless)
        if (uid == base + s)
            kind = L"lossless";
    // 90 and 91 are the JPEG 2000 syntaxes; ending in 91, a UID gives " DICOM JPEG2000 lossy
    // compression."
    if (uid == base + L"91" || uid == base + L"90")
        flavour = L"2000";
    CString text;
    if (!kind.IsEmpty())
        text.Format(L" DICOM JPEG%s %s compression.", flavour.GetString(), kind.GetString());
    else if (uid == L"1.2.840.10008.1.2.5")
        text = L" DICOM RLE lossless compression.";
    else
        return L" No compression";
    // Only a recognized compressed syntax gets this far, so the "No compression" text never
    // carries a ratio.
    if (haveRatio) {
        CString tail;
        tail.Format(L" The compression ratio is %3.2f:1", ratio);
        text += tail;
    }
    return text;
}

void CVDlgDicomHeader::CreateControls()
{
    const DWORD child = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
    // A placeholder for all controls; RecalcLayout gives them their real places.
    const CRect none(0, 0, 10, 10);
    m_buttons[0].Create(CVAPIMLSupport::GetString(43), child | BS_PUSHBUTTON, none, this, kOpen);
    m_searchEdit.Create(child | ES_AUTOHSCROLL | WS_BORDER, none, this, kSearchText);
    m_buttons[1].Create(CVAPIMLSupport::GetString(44), child | BS_PUSHBUTTON, none, this, kSearch);
    // A plain BS_RADIOBUTTON does not check itself when clicked, so the marks on this pair change
    // only through SetViewStyle.
    m_buttons[2].Create(CVAPIMLSupport::GetString(45), child | BS_RADIOBUTTON, none, this, kViewText);
    m_buttons[3].Create(CVAPIMLSupport::GetString(46), child | BS_RADIOBUTTON, none, this, kViewTree);
    m_buttons[4].Create(CVAPIMLSupport::GetString(47), child | BS_PUSHBUTTON, none, this, kExpand);
    // Having the id IDCANCEL, this button is left to the base class by OnCommand and needs no case
    // there.
    m_buttons[5].Create(CVAPIMLSupport::GetString(53), child | BS_PUSHBUTTON, none, this, IDCANCEL);
    const UINT labels[] = {48, 49, 50, 51, 52};
    for (int i = 0; i < 5; ++i)
        m_labels[i].Create(CVAPIMLSupport::GetString(labels[i]), WS_CHILD | WS_VISIBLE | SS_RIGHT, none, this);
    const DWORD readOnly = WS_CHILD | WS_VISIBLE | ES_READONLY | ES_CENTER | WS_BORDER | ES_AUTOHSCROLL;
    m_sizeEdit.Create(readOnly, none, this, 0xFFFF);
    // The text view and the tree are both created without WS_VISIBLE; SetViewStyle shows the one
    // that is wanted.
    m_textView.Create(WS_CHILD | ES_MULTILINE | ES_READONLY | WS_VSCROLL | WS_HSCROLL | WS_BORDER, none, this,
                      kTextView);
    m_tree.Create(WS_CHILD | WS_BORDER | TVS_HASBUTTONS | TVS_LINESATROOT | TVS_HASLINES, none, this, kTreeView);
    m_compression.Create(readOnly, none, this, 0xFFFF);
    m_summary.Create(readOnly, none, this, 0xFFFF);
    m_comments.Create(WS_CHILD | WS_VISIBLE | ES_MULTILINE | ES_READONLY | WS_VSCROLL | WS_BORDER, none, this, 0xFFFF);
    m_pathEdit.Create(readOnly, none, this, 0xFFFF);
}

// The order matters: theme, font, columns and layout all need the controls from CreateControls,
// and the scaling works on the positions set by RecalcLayout.
BOOL CVDlgDicomHeader::OnInitDialog()
{
    CEXDialog::OnInitDialog();
    SetWindowText(CVAPIMLSupport::GetString(81));
    CreateControls();
    InitTheme();
    CFont* font = GetFont();
    for (CEXEdit* edit : {&m_textView, &m_compression, &m_summary, &m_comments, &m_pathEdit})
        if (font != nullptr)
            edit->SetFont(font);
    InitControl();
    RecalcLayout();
    dialogscaling::ScaleByDisplayRatio(*this);
    CenterWindow();
    // FALSE tells Windows not to move the focus to the first control, so the focus that
    // FillAllControl sets stays.
    return FALSE;
}

void CVDlgDicomHeader::InitTheme()
{
    namespace h = vdlgdicomheader;
    CRect rect;
    GetWindowRect(&rect);
    // The resource manager is looked up for the centre point of the window; if there is none, the
    // controls keep their plain look.
    auto* resources = static_cast<CEXResMngr*>(GetResManager(rect.CenterPoint()));
    if (resources == nullptr)
        return;
    SetTheme(resources->GetTheme(h::kDialogTheme));
    for (CEXButton& button : m_buttons)
        button.SetTheme(resources->GetTheme(h::kButtonTheme));
    for (CEXStatic& label : m_labels)
        label.SetTheme(resources->GetTheme(h::kStaticTheme));
    for (CEXEdit* edit : {&m_searchEdit, &m_sizeEdit, &m_textView, &m_compression, &m_summary, &m_comments, &m_pathEdit})
        edit->SetTheme(resources->GetTheme(h::kEditTheme));
}

void CVDlgDicomHeader::InitControl()
{
    const wchar_t* const headings[] = {L"Tag", L"Name", L"VR", L"VM", L"Length", L"Value"};
    const int widths[] = {120, 250, 40, 40, 80, 250};
    for (int i = 0; i < 6; ++i)
        m_tree.InsertColumn(i, headings[i], widths[i]);
    // m_nViewStyle is still -1 here, so nothing is hidden and the text view is simply shown.
    SetViewStyle(0);
    if (m_pObject != nullptr)
        FillAllControl(m_pObject, m_strPath, m_nFileSize);
}

// Places the controls from the client size: the upper rows hang from the top edge, the summary
// lines from the bottom, and the views take the space between.
void CVDlgDicomHeader::RecalcLayout()
{
    CRect client;
    GetClientRect(&client);
    const int w = client.Width();
    const int h = client.Height();
    // Takes the four edges, while MoveWindow wants a width and a height.
    auto place = [](CWnd& wnd, int l, int t, int r, int b) { wnd.MoveWindow(l, t, r - l, b - t); };
    place(m_buttons[0], 10, 10, 95, 30);
    place(m_searchEdit, 100, 10, 300, 30);
    place(m_buttons[1], 302, 10, 380, 30);
    // The view choices are wide enough for their captions whole in the theme's font.
    place(m_buttons[2], 10, 40, 100, 60);
    place(m_buttons[3], 108, 40, 198, 60);
    place(m_buttons[4], 208, 40, 298, 60);
    place(m_labels[0], w - 235, 40, w - 160, 60);
    place(m_sizeEdit, w - 150, 40, w - 10, 60);
    // Both views take the same rectangle, as only one is visible at a time. In a client area 600
    // high they reach from 70 to 440, and the lines below start at 450, 475, 500 and 565.
    place(m_textView, 10, 70, w - 10, h - 160);
    place(m_tree, 10, 70, w - 10, h - 160);
    // Tops of labels 1 to 4, which must match the edits placed next; label 0 belongs to the size
    // field in the upper row.
    const int labelTops[] = {h - 150, h - 125, h - 100, h - 35};
    for (int i = 0; i < 4; ++i)
        place(m_labels[i + 1], 10, labelTops[i], 130, labelTops[i] + 20);
    place(m_compression, 140, h - 150, w - 10, h - 130);
    place(m_summary, 140, h - 125, w - 10, h - 105);
    place(m_comments, 140, h - 100, w - 10, h - 40);
    place(m_pathEdit, 140, h - 35, w - 110, h - 15);
    place(m_buttons[5], w - 100, h - 35, w - 10, h - 15);
}

void CVDlgDicomHeader::SetViewStyle(int style)
{
    // The view being left is hidden before the new one is shown, because they overlap. Choosing
    // the current view again hides it and shows it once more.
    if (m_nViewStyle == 0) {
        m_buttons[2].SetCheck(BST_UNCHECKED);
        m_textView.ShowWindow(SW_HIDE);
    } else if (m_nViewStyle == 1) {
        m_buttons[3].SetCheck(BST_UNCHECKED);
        m_tree.ShowWindow(SW_HIDE);
    }
    m_nViewStyle = style;
    if (style == 0) {
        m_buttons[2].SetCheck(BST_CHECKED);
        m_textView.ShowWindow(SW_SHOW);
        // Expanding has a meaning only in the tree.
        m_buttons[4].EnableWindow(FALSE);
    } else {
        m_buttons[3].SetCheck(BST_CHECKED);
        m_tree.ShowWindow(SW_SHOW);
        m_buttons[4].EnableWindow(TRUE);
    }
}

// Returns the controls to their unfilled state, except the size and path fields, which
// FillAllControl overwrites right after.
void CVDlgDicomHeader::ClearControl()
{
    for (CEXEdit* edit : {&m_searchEdit, &m_textView, &m_compression, &m_summary, &m_comments})
        edit->SetWindowText(L"");
    m_tree.DeleteAllItems();
    // The caption doubles as the record of whether the tree is expanded, and a refilled tree
    // starts collapsed.
    m_buttons[4].SetWindowText(CVAPIMLSupport::GetString(47));
    // Forgotten so that the next search starts at the top of the new listing and not at a position
    // in the old one.
    m_strLastSearch.Empty();
    m_nSearchPos = 0;
}

// Has the toolkit write its listing to a temporary file and reads that back. False means there was
// nothing to read; true with an untouched text means the listing had no attribute line.
bool CVDlgDicomHeader::ReadListing(CDcmObjectCommon* object, CString& text) const
{
    // A private, uniquely named file: two running copies never share it, and the caller's
    // object keeps naming its own file.
    wchar_t name[MAX_PATH + 1] = {};
    const CString folder = UserTempFolder();
    // With 0 as the number, GetTempFileNameW picks an unused name and creates the file as well, so
    // it has to be removed below.
    if (folder.IsEmpty() || ::GetTempFileNameW(folder, L"header-", 0, name) == 0)
        return false;
    object->List(name);
    const std::string file(CStringA(name).GetString());
    std::string bytes;
    {
        // Opened at the end so that tellg gives the size; a failed open counts as size 0. The
        // enclosing block closes the stream before the removal, because Windows would refuse to
        // delete the file while it is open this way.
        std::ifstream in(file, std::ios::binary | std::ios::ate);
        const std::streamoff size = in ? static_cast<std::streamoff>(in.tellg()) : 0;
        if (size > 0) {
            bytes.resize(static_cast<size_t>(size));
            in.seekg(0);
            in.read(bytes.data(), size);
            // Cuts the buffer to what was really read, in case that is less than the size found.
            bytes.resize(static_cast<size_t>(in.gcount()));
        }
    }
    // A file that can't be removed does not spoil a listing already read.
    std::error_code ignored;
    std::filesystem::remove(file, ignored);
    // The listing starts with the first attribute line; the headings before it are the toolkit's.
    if (bytes.empty())
        return false;
    // Looks for a parenthesis at the start of a line. In "Head\n(0008,0005)" the newline is found
    // at 4, so the text begins at 5.
    const std::string::size_type first = bytes[0] == '(' ? 0 : bytes.find("\n(");
    if (first == std::string::npos)
        return true;
    text = CString(bytes.c_str() + (first == 0 ? 0 : first + 1));
    return true;
}

void CVDlgDicomHeader::FillTree(CDcmObjectCommon* object)
{
    vdlgdicomheader::TreeWalk walk{&m_tree, TVI_ROOT, 0};
    object->GetAttribute(&walk, &vdlgdicomheader::AddAttributeRow);
}

// Looks in the shared group first, since a value there holds for all frames, and only then in the
// per-frame group. Fails if neither has the tag or there is no item for this frame.
DCMRESULT CVDlgDicomHeader::GetEnhancedSequenceValue(CDcmObjectCommon* object, unsigned long tag, CDcmItem* item)
{
    namespace h = vdlgdicomheader;
    CDcmItem group;
    if (object->GetValue(h::kShared, &group) == DCM_SUCCESS && group.GetValue(tag, item) == DCM_SUCCESS)
        return DCM_SUCCESS;
    group.Close();
    int index = 0;
    // Items can only be stepped through in order, so they are counted: with m_nFrame 2, items 0
    // and 1 are read and closed and the third one answers. The frame is thus counted from 0.
    for (DCMRESULT read = object->GetValue(h::kPerFrame, &group); read == DCM_SUCCESS;
         read = object->GetNextValue(h::kPerFrame, &group), ++index) {
        if (index == m_nFrame)
            return group.GetValue(tag, item);
        group.Close();
    }
    return DCM_FAILURE;
}

void CVDlgDicomHeader::FillSummary(CDcmObjectCommon* object)
{
    namespace h = vdlgdicomheader;
    const int columns = h::IntValue(object, h::kColumns, 0);
    const int rows = h::IntValue(object, h::kRows, 0);
    // The two numbers of the aspect ratio are read as text and converted; one that is missing
    // stays 0, which turns the correction off below.
    int aspect[2] = {0, 0};
    CString aspectText;
    if (object->GetValue(h::kAspect, aspectText) == DCM_SUCCESS)
        aspect[0] = static_cast<int>(std::wcstol(aspectText.GetString(), nullptr, 10));
    if (object->GetNextValue(h::kAspect, aspectText) == DCM_SUCCESS)
        aspect[1] = static_cast<int>(std::wcstol(aspectText.GetString(), nullptr, 10));
    const int bitsStored = h::IntValue(object, h::kBitsStored, 0);
    int frames = h::IntValue(object, h::kFrames, 1);
    // An absent or zero frame count means one image; a 0 would make the pixel size below 0.
    frames = frames == 0 ? 1 : frames;
    const int bitsAllocated = h::IntValue(object, h::kBitsAllocated, 0);
    const int samples = h::IntValue(object, h::kSamples, 1);
    CDcmItem voi;
    // Window values of an enhanced object sit in a functional group; otherwise they are read from
    // the object itself. The pointer may refer to the local voi, which must outlive both reads.
    CDcmObjectCommon* windowSource = GetEnhancedSequenceValue(object, h::kFrameVOI, &voi) == DCM_SUCCESS
                                         ? static_cast<CDcmObjectCommon*>(&voi) : object;
    const int center = h::DecimalValue(windowSource, h::kCenter);
    const int width = h::DecimalValue(windowSource, h::kWidth);
    CString summary;
    // Both parts must be nonzero, as the first is a divisor. With 512 columns and an aspect of 1\2
    // the width reads 1024(512); the height is never changed.
    if (aspect[0] != 0 && aspect[1] != 0)
        summary.Format(L"Width=%d(%d)  Height=%d(%d)  W/Level=%d  W/Width=%d  BitsStored=%d",
                       static_cast<int>(static_cast<double>(columns) * aspect[1] / aspect[0]), columns, rows, rows,
                       center, width, bitsStored);
    else
        summary.Format(L"Width=%d  Height=%d  W/Level=%d  W/Width=%d  BitsStored=%d", columns, rows, center, width,
                       bitsStored);
    m_summary.SetWindowText(summary);
    // Size of the uncompressed pixels in bytes. The double at the front keeps the product from
    // overflowing an int with many frames: 16 bits, 1 sample, 100 frames of 512 by 512 make
    // 52,428,800.
    const double pixels = static_cast<double>(bitsAllocated / 8) * samples * frames * rows * columns;
    // A file of no bytes has no ratio to show.
    const bool haveRatio = m_nFileSizeShown > 0;
    // Divides by the size of the file now shown, not by the one from SetDcmObject, since another
    // file may have been opened. 524,288 bytes of pixels and header in a file of 131,072 give
    // 4.00:1.
    const double ratio = haveRatio ? (pixels + m_nHeaderBytes) / static_cast<double>(m_nFileSizeShown) : 0.0;
    CString syntax;
    object->GetValue(h::kTransferSyntax, syntax);
    // Trimmed because CompressionText compares whole strings, and padding would make a known
    // syntax look uncompressed.
    m_compression.SetWindowText(CompressionText(syntax.Trim(), ratio, haveRatio));
    CString comments;
    object->GetValue(h::kComments, comments);
    m_comments.SetWindowText(comments);
}

// Gives 1 only if the listing could be read too. On 0 with an object, the size, the path and the
// tree are already filled, while the text view and the summary stay empty.
int CVDlgDicomHeader::FillAllControl(CDcmObject* object, const CString& path, unsigned long fileSize)
{
    if (object == nullptr)
        return 0;
    ClearControl();
    m_sizeEdit.SetWindowText(ToCommaSeparatedInteger(fileSize) + L" bytes");
    m_pathEdit.SetWindowText(path);
    // Has to be set before FillSummary, which divides by it.
    m_nFileSizeShown = fileSize;
    CString listing;
    const bool listed = ReadListing(object, listing);
    FillTree(object);
    if (!listed)
        return 0;
    m_textView.SetWindowText(listing);
    FillSummary(object);
    m_buttons[1].SetFocus();
    return 1;
}

// Gives 0 if the file can't be opened (without a message) or can't be read as DICOM (with one); in
// both cases the dialog keeps what it showed before.
int CVDlgDicomHeader::LoadDICOMFile(const CString& path)
{
    std::error_code error;
    const std::string file(CStringA(path).GetString());
    // The overload with an error code reports a missing file through error instead of throwing.
    const auto length = std::filesystem::file_size(file, error);
    if (error || !std::ifstream(file, std::ios::binary))
        return 0;
    auto* app = GetGlobalObject<CDcmApp>(corbant::kGlobalDcmApp);
    CDcmObject object;
    long offset = 0;
    // Reading stops ahead of the pixel data, which the dialog does not show; the file size for the
    // ratio comes from the file system.
    bool read = app != nullptr && object.Open(path) == DCM_SUCCESS &&
                object.ReadFileUptoTag(*app, vdlgdicomheader::kBeforePixelData, &offset) == DCM_SUCCESS;
    // Second attempt, for a bare data set without a file header: the object is closed, created
    // anew and read as an implicit little endian stream from group 0008 on.
    if (!read) {
        object.Close();
        unsigned long errorTag = 0;
        read = object.Create() == DCM_SUCCESS &&
               object.ReadStreamFile(0x00080000, 0xFFFCFFFC, IMPLICIT_LITTLE_ENDIAN, &errorTag, path) == DCM_SUCCESS;
        // An empty stream reads as a data set without attributes: that is no DICOM file either.
        unsigned long tag = 0;
        MC_VR vr = UNKNOWN_VR;
        int count = 0;
        read = read && object.GetFirstAttribute(&tag, &vr, &count) == DCM_SUCCESS;
    }
    if (!read) {
        object.Close();
        MessageBox(CVAPIMLSupport::GetString(22), L"Open", MB_OK | MB_ICONERROR);
        return 0;
    }
    FillAllControl(&object, path, static_cast<unsigned long>(length));
    // The local object can go now: the tree and the edits hold their own text, and m_pObject still
    // refers to the caller's object.
    object.Close();
    return 1;
}

CString CVDlgDicomHeader::TextOf(const CWnd& wnd)
{
    CString text;
    wnd.GetWindowText(text);
    return text;
}

CString CVDlgDicomHeader::ListingText() const
{
    return TextOf(m_textView);
}

// Finds the next hit in the listing regardless of case and selects it; repeated calls with the
// same text move on through the listing.
void CVDlgDicomHeader::SearchText(const CString& what)
{
    CString text = ListingText();
    if (what.IsEmpty() || text.IsEmpty())
        return;
    CString lowerWhat = what;
    lowerWhat.MakeLower();
    text.MakeLower();
    // A different text starts again from the top. The lower-case form is kept, so changing only
    // the case continues the same search.
    if (lowerWhat != m_strLastSearch) {
        m_nSearchPos = 0;
        m_strLastSearch = lowerWhat;
    }
    const int hit = text.Find(lowerWhat, m_nSearchPos);
    if (hit >= 0) {
        m_textView.SetSel(hit, hit + lowerWhat.GetLength());
        m_textView.SetFocus();
        // Moves on by one character, not by the length of the hit, so overlapping hits are found:
        // "00" in "000" is hit at 0 and then at 1.
        m_nSearchPos = hit + 1;
        return;
    }
    // Must be taken before the reset. A miss from position 0 means the text does not occur at all,
    // a later one that no more hits follow; either way the next search begins at the top.
    const bool fromTop = m_nSearchPos == 0;
    m_strLastSearch.Empty();
    m_nSearchPos = 0;
    if (fromTop)
        MessageBox(CVAPIMLSupport::GetString(21), L"Caution", MB_OK | MB_ICONWARNING);
    else
        MessageBox(CVAPIMLSupport::GetString(20), L"Info", MB_OK | MB_ICONINFORMATION);
}

void CVDlgDicomHeader::OnClickedSearch()
{
    CString what;
    m_searchEdit.GetWindowText(what);
    if (m_nViewStyle == 1) {
        if (HTREEITEM found = FindTreeItem(what, 1, m_tree.GetRootItem())) {
            m_tree.SelectItem(found);
            m_tree.SetFocus();
        }
        return;
    }
    SearchText(what);
}

// Searches the item texts in visiting order, beginning after start and wrapping round at the end.
// Without a start it takes the selected item, then the root; an empty tree or an empty text gives
// null.
HTREEITEM CVDlgDicomHeader::FindTreeItem(const CString& text, int flag, HTREEITEM start)
{
    (void)flag;
    if (text.IsEmpty())
        return nullptr;
    CString lower = text;
    lower.MakeLower();
    if (start == nullptr)
        start = m_tree.GetSelectedItem();
    if (start == nullptr)
        start = m_tree.GetRootItem();
    if (start == nullptr)
        return nullptr;
    HTREEITEM item = start;
    // The test comes after the step, so start itself is looked at last, and the loop ends after
    // one full round even if nothing matches.
    do {
        item = m_tree.GetNextVisitItem(item);
        if (item == nullptr)
            item = m_tree.GetRootItem();
        CString tag = m_tree.GetItemText(item);
        if (tag.MakeLower().Find(lower) >= 0)
            return item;
    } while (item != start);
    return nullptr;
}

void CVDlgDicomHeader::SetExpandTree(HTREEITEM item, BOOL expand)
{
    // Siblings are handled by the loop and only children by recursion, so the stack grows with the
    // nesting of the tree, which kMaxDepth bounds, and not with its number of rows.
    for (; item != nullptr; item = m_tree.GetNextSiblingItem(item)) {
        m_tree.Expand(item, expand ? TVE_EXPAND : TVE_COLLAPSE);
        SetExpandTree(m_tree.GetChildItem(item), expand);
    }
}

void CVDlgDicomHeader::OnClickedExpand()
{
    CString path;
    m_pathEdit.GetWindowText(path);
    // The path is filled in together with the tree, so an empty one means there is nothing to
    // expand.
    if (path.IsEmpty())
        return;
    CString caption;
    m_buttons[4].GetWindowText(caption);
    // String 89 is the caption shown while the tree is expanded, string 47 the one while it is
    // collapsed; the click does the opposite and swaps them.
    const bool collapse = caption.CompareNoCase(CVAPIMLSupport::GetString(89)) == 0;
    SetExpandTree(m_tree.GetRootItem(), collapse ? FALSE : TRUE);
    m_buttons[4].SetWindowText(CVAPIMLSupport::GetString(collapse ? 47 : 89));
}

void CVDlgDicomHeader::OnClickedOpen()
{
    CFileDialog dialog(TRUE, L"*.dcm", L"*.dcm", OFN_FILEMUSTEXIST | OFN_HIDEREADONLY,
                       L"DICOM Files (*.dcm)|*.dcm|All Files (*.*)|*.*||", this);
    // The result is not needed here, as a file that is no DICOM file is reported by LoadDICOMFile
    // itself.
    if (DOMODAL(&dialog) == IDOK)
        LoadDICOMFile(dialog.GetPathName());
}

BOOL CVDlgDicomHeader::PreTranslateMessage(MSG* msg)
{
    // Caught before the dialog's own key handling, which would take Enter as a press of the
    // default button; TRUE keeps the key from going further.
    if (msg->message == WM_KEYDOWN && msg->wParam == VK_RETURN && msg->hwnd == m_searchEdit.GetSafeHwnd()) {
        OnClickedSearch();
        return TRUE;
    }
    return CEXDialog::PreTranslateMessage(msg);
}

BOOL CVDlgDicomHeader::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (HIWORD(wParam) == BN_CLICKED) {
        switch (LOWORD(wParam)) {
        case kOpen: OnClickedOpen(); return TRUE;
        case kSearch: OnClickedSearch(); return TRUE;
        case kViewText: OnClickedViewText(); return TRUE;
        case kViewTree: OnClickedViewTree(); return TRUE;
        case kExpand: OnClickedExpand(); return TRUE;
        default: break;
        }
    }
    // Other commands, the Close button's IDCANCEL among them, are left to the base class.
    return CEXDialog::OnCommand(wParam, lParam);
}
