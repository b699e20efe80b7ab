// The text label of a mammography thumbnail: laterality, view code and view modifiers.
#include "viewer/thumbnail/VThumbnailParameter.h"

#include "Ambrel/DcmItem.h"
#include "Ambrel/DcmObject.h"
#include "viewer/module/ViewerMLSupport.h"
#include "viewer/module/ViewerTextIds.h"

#include <algorithm>
#include <vector>

namespace thumbnaillabel {

constexpr unsigned long kImageLaterality = 0x00200062;
constexpr unsigned long kViewCodeSequence = 0x00540220;
constexpr unsigned long kViewModifierCodeSequence = 0x00540222;
constexpr unsigned long kCodeValue = 0x00080100;
constexpr unsigned long kCodeMeaning = 0x00080104;

struct ViewCodeName {
    const wchar_t* code;
    const wchar_t* view;
};

// Some views have two codes, such as XCCL and XCCM, so the table is only searched from code to
// view.
constexpr ViewCodeName kViews[] = {
    {L"R-10224", L"ML"},   {L"R-10226", L"MLO"},  {L"R-10228", L"LM"},   {L"R-10230", L"LMO"},
    {L"R-10242", L"CC"},   {L"R-10244", L"FB"},   {L"R-102D0", L"SIO"},  {L"R-102CF", L"XCC"},
    {L"R-1024A", L"XCCL"}, {L"Y-X1770", L"XCCL"}, {L"R-1024B", L"XCCM"}, {L"Y-X1771", L"XCCM"},
};

// The number is the sort key and the key for the text, and 17 to 19 also decide whether the
// modifiers stand before the view. Renumbering an entry therefore changes the label's layout.
struct ModifierCode {
    const wchar_t* code;
    int number;
    const wchar_t* text;
};

constexpr ModifierCode kModifiers[] = {
    {L"R-102D2", 10, L"CV"}, {L"R-102D1", 11, L"AT"}, {L"R-102D3", 12, L"RL"}, {L"R-102D4", 13, L"RM"},
    {L"R-102CA", 14, L"RI"}, {L"R-102C9", 15, L"RS"}, {L"R-102D5", 16, L"ID"}, {L"R-102D6", 17, L"M"},
    {L"R-102D7", 18, L"S"},  {L"R-102C2", 19, L"T"},
};

CString ViewOfCode(const CString& code)
{
    for (const ViewCodeName& entry : kViews)
        if (code.CompareNoCase(entry.code) == 0)
            return entry.view;
    return CString();
}

// An unknown code gives -1, which sorts ahead of the table's numbers and adds no text to the
// label.
int ModifierNumberOf(const CString& code)
{
    for (const ModifierCode& entry : kModifiers)
        if (code.CompareNoCase(entry.code) == 0)
            return entry.number;
    return -1;
}

CString ModifierText(int number)
{
    for (const ModifierCode& entry : kModifiers)
        if (entry.number == number)
            return entry.text;
    return CString();
}

// Works on its own copy, so trimming the padding leaves the caller's text alone. Each known side
// ends in a space to separate it from the view; an unknown one adds nothing.
CString LateralityText(CString laterality)
{
    laterality.TrimRight();
    if (laterality == L"L")
        return CVViewerMLSupport::GetString(viewer_texts::kTextLateralityLeft) + L" ";
    if (laterality == L"R")
        return CVViewerMLSupport::GetString(viewer_texts::kTextLateralityRight) + L" ";
    if (laterality == L"B")
        return L"B ";
    return CString();
}

} // namespace thumbnaillabel

void CVThumbnailParameter::MakeViewLabel(CDcmObject* header)
{
    using namespace thumbnaillabel;
    CString laterality;
    header->GetValue(kImageLaterality, laterality);
    const CString side = LateralityText(laterality);
    CString view;
    std::vector<int> modifiers;
    CDcmItem item(1);
    // Only the first item of the view sequence is used. The modifiers are nested in it, so a
    // header without it yields the side alone.
    if (header->GetValue(kViewCodeSequence, &item) == DCM_SUCCESS) {
        CString code;
        CString meaning;
        // The meaning must be readable for the view to be looked up, although its text isn't used.
        if (item.GetValue(kCodeValue, code) == DCM_SUCCESS && item.GetValue(kCodeMeaning, meaning) == DCM_SUCCESS)
            view = ViewOfCode(code);
        CString value, scheme, version, text;
        for (DCMRESULT read = item.GetCode(kViewModifierCodeSequence, value, scheme, version, text);
             read == DCM_SUCCESS; read = item.GetNextCode(kViewModifierCodeSequence, value, scheme, version, text)) {
            const int number = ModifierNumberOf(value);
            // Inserting at the lower bound keeps the numbers sorted whatever the order in the
            // header, and duplicates stay: 19 then 10 becomes 10, 19.
            modifiers.insert(std::lower_bound(modifiers.begin(), modifiers.end(), number), number);
        }
    }
    CString modifierText;
    for (const int number : modifiers)
        if (number >= 10 && number <= 19)
            modifierText += ModifierText(number);
    // The smallest number decides for the whole group. CC with 17 gives the side followed by
    // "MCC", while CC with 10 and 17 gives "CCCVM".
    const bool before = !modifiers.empty() && modifiers.front() >= 17 && modifiers.front() <= 19;
    m_viewLabel = before ? side + modifierText + view : side + view + modifierText;
}
