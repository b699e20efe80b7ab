/*
 * Extends two layout steps of the GE-style page with further patient and study fields. The patient
 * step reuses the inherited patient line and, on a continuation page, adds just the inherited
 * continuation texts. The information step runs the inherited one first and then adds its own
 * items around it.
 */
#include "ecg/VyxREPage_Muse.h"

#include "ecg/VyxRELayoutItems.h"

#include "gdi/TolvaskOBJ_Text.h"

IMPLEMENT_DYNCREATE(VyxREPage_Muse, VyxREPage_GE)

namespace vyx_re_page_muse {

constexpr Gdiplus::ARGB kRed = 0xFFFF0000;
constexpr Gdiplus::ARGB kBlue = 0xFF0000FF;
constexpr Gdiplus::ARGB kDefault = VyxRELayoutItems::kDefaultColor;
constexpr auto kNear = Gdiplus::StringAlignmentNear;
constexpr auto kFar = Gdiplus::StringAlignmentFar;

// A value and its unit right after it.
void AddWithUnit(VyxREPage& page, const __VYX_RE_LAYOUT_TEXT& value, unsigned unitId)
{
    // The unit hangs on the object ID of the value, so its 0, 0 is an offset from the value's far
    // side and not a page position. Without a value object there is no unit either.
    if (TolvaskOBJ_Text* first = VyxRELayoutItems::AddText(page, value))
        VyxRELayoutItems::AddText(page, {unitId, 0, 0, 10, 5, kDefault, kNear, 0, nullptr}, first->GetObjectID(),
                                  TOLVASK_ALIGN_FAR);
}

}  // namespace vyx_re_page_muse

VyxREPage_Muse::VyxREPage_Muse(unsigned id, Tolvask_Document* document) : VyxREPage_GE(id, document) {}

VyxREPage_Muse::~VyxREPage_Muse() = default;

void VyxREPage_Muse::InitPageLayout_Patient()
{
    using namespace vyx_re_page_muse;
    AddPatientLine();
    if (IsExtraPage()) {
        AddContinuation();
        return;
    }
    // The first box spans x 5 to 10 and is aligned far, the second starts at 10 and is aligned
    // near, so both halves meet at 10 and read as one bracket.
    const __VYX_RE_LAYOUT_TEXT patient[] = {
        {106, 5, 10, 5, 5, kDefault, kFar, 0, L"(%s"},
        {107, 10, 10, 20, 5, kDefault, kNear, 0, L"%s)"},
        {104, 5, 15, 20, 5, kDefault, kNear, 0, nullptr},
        {108, 25, 15, 8, 5, kDefault, kNear, 0, nullptr},
    };
    for (const __VYX_RE_LAYOUT_TEXT& item : patient)
        VyxRELayoutItems::AddText(*this, item);
    AddWithUnit(*this, {109, 5, 20, 10, 5, kDefault, kNear, 0, nullptr}, 110);
    AddWithUnit(*this, {111, 25, 20, 8, 5, kDefault, kNear, 0, nullptr}, 112);
}

void VyxREPage_Muse::InitPageLayout_Information()
{
    using namespace vyx_re_page_muse;
    VyxREPage_GE::InitPageLayout_Information();
    VyxRELayoutItems::AddValue(*this, {309, L"Technician:", L"", 30, 40, 20, 40, 0, 5, kFar, kNear, kRed, 0});
    if (TolvaskOBJ_Text* institution = VyxRELayoutItems::AddText(
            *this, {6, 0, 2.5f, GetDesignSize().Width - 5, 5, kBlue, kFar, TOLVASK_ADJUST_RIGHT, nullptr})) {
        institution->SetFontSize(5, Gdiplus::UnitMillimeter);
        institution->SetFontStyle(Gdiplus::FontStyleUnderline);
    }
    VyxRELayoutItems::AddValue(*this, {306, L"Loc:", L"", 5, 30, 8, 40, 0, 5, kNear, kNear, kRed, 0});
}
