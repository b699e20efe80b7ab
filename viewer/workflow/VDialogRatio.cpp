/*
 * Scales a dialog and its direct children by a display ratio, working in client coordinates.
 * ScaleAndCentre resizes and centres the window first; the children follow, and since their places
 * are relative to the client area the centring does not disturb them. Nothing records that scaling
 * was done, so a second call multiplies the sizes again.
 */
#include "viewer/workflow/VDialogRatio.h"

#include "Wendril/EXComboBox.h"
#include "api/framework/ApiHelpers.h"
#include "ui/ComboBox.h"
#include "ui/User.h"
#include "ui/WinMessages.h"

#include <cwchar>
#include <vector>

namespace vdialogratio {

float RatioOf(const CWnd& window)
{
    CRect rect;
    window.GetWindowRect(&rect);
    const float ratio = GetResRatio(rect.CenterPoint());
    // A ratio of zero or less would collapse the window, so it counts as 1.
    return ratio > 0 ? ratio : 1.0F;
}

bool IsComboBox(const CWnd& child)
{
    wchar_t name[64] = {};
    ::GetClassNameW(child.GetSafeHwnd(), name, 63);
    // An exact match with the system class name; a class such as ComboBoxEx32 does not count.
    return std::wcscmp(name, L"ComboBox") == 0;
}

int ScaledByRatio(long value, float ratio)
{
    return static_cast<int>(static_cast<float>(value) * ratio);
}

void ScaleChildren(CWnd& dialog, float ratio)
{
    // Collected first, so the walk does not depend on the windows being moved.
    std::vector<CWnd*> children;
    for (CWnd* child = dialog.GetWindow(GW_CHILD); child != nullptr; child = child->GetNextWindow(GW_HWNDNEXT))
        children.push_back(child);
    for (CWnd* child : children) {
        CRect rect;
        child->GetWindowRect(&rect);
        dialog.ScreenToClient(&rect);
        const int left = ScaledByRatio(rect.left, ratio);
        const int top = ScaledByRatio(rect.top, ratio);
        const int right = ScaledByRatio(rect.right, ratio);
        if (IsComboBox(*child)) {
            // With top 20, bottom 40 and ratio 1.5, top becomes 30 and field is 60 - 30 - 6 = 24.
            // The window height becomes 40 + 450 - 30 = 460, which includes the drop list.
            const int field = ScaledByRatio(rect.bottom, ratio) - top - 6;
            child->MoveWindow(left, top, right - left, static_cast<int>(rect.bottom) + ScaledByRatio(300, ratio) - top, FALSE);
            if (field > 0) {
                // Index -1 addresses the selection field; the list items are set separately below.
                child->SendMessage(CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), static_cast<LPARAM>(field));
                if (auto* themed = dynamic_cast<CEXComboBox*>(child))
                    themed->SetListItemHeight(0, field);
                else
                    child->SendMessage(CB_SETITEMHEIGHT, 0, static_cast<LPARAM>(field));
            }
            continue;
        }
        child->MoveWindow(left, top, right - left, ScaledByRatio(rect.bottom, ratio) - top, FALSE);
    }
}

void ScaleAndCentre(CWnd& dialog, float ratio)
{
    CRect window;
    dialog.GetWindowRect(&window);
    dialog.MoveWindow(window.left, window.top, ScaledByRatio(window.Width(), ratio), ScaledByRatio(window.Height(), ratio), FALSE);
    dialog.CenterWindow();
    ScaleChildren(dialog, ratio);
}

} // namespace vdialogratio
