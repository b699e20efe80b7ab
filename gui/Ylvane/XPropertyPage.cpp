/*
 * Scales a page's child windows and then the page itself when the page initialises, so the zoom
 * has to be set before its window is created.
 */
#include "Ylvane/XPropertyPage.h"

#include "Wendril/EXComboBox.h"

#include <algorithm>

IMPLEMENT_DYNCREATE(CXPropertyPage, CEXPropertyPage)

CXPropertyPage::CXPropertyPage() = default;

CXPropertyPage::CXPropertyPage(UINT templateId) : CEXPropertyPage(templateId, 0) {}

CXPropertyPage::~CXPropertyPage() = default;

BOOL CXPropertyPage::OnInitDialog()
{
    CEXPropertyPage::OnInitDialog();
    if (!::GetWindow(m_hWnd, GW_CHILD)) return TRUE;
    const float z = static_cast<float>(m_nZoom) / 100.0f;
    auto scale = [z](LONG v) { return static_cast<int>(static_cast<float>(v) * z); };
    for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        CRect r;
        ::GetWindowRect(child, &r);
        ScreenToClient(&r);
        // Edges are scaled rather than sizes, so controls that touch still touch: at 150 percent,
        // 10 to 31 becomes 15 to 46.
        const CRect scaled(scale(r.left), scale(r.top), scale(r.right), scale(r.bottom));
        if (dynamic_cast<CEXComboBox*>(CWnd::FromHandlePermanent(child))) {
            // A combo box's window is its field here (its list opens on its own); the field
            // and the list rows scale.
            ::MoveWindow(child, scaled.left, scaled.top, scaled.Width(), scaled.Height(), TRUE);
            // The height is six pixels under the scaled field and at least 1; index -1 sets the
            // field, index 0 the list rows.
            const auto height = static_cast<LPARAM>(std::max(static_cast<float>(scaled.Height()) - 6.0f, 1.0f));
            ::SendMessageW(child, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), height);
            ::SendMessageW(child, CB_SETITEMHEIGHT, 0, height);
            continue;
        }
        ::MoveWindow(child, scaled.left, scaled.top, scaled.Width(), scaled.Height(), TRUE);
    }
    CRect own;
    GetWindowRect(&own);
    ScreenToClient(&own);
    // Only the part right of and below the client origin is scaled; a border left of or above it
    // keeps its width.
    SetWindowPos(nullptr, 0, 0, scale(own.right) - own.left, scale(own.bottom) - own.top, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    return TRUE;
}
