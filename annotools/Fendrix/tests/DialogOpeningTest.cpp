// The opening the annotation tools' dialogs share: this library as the resource source while a
// dialog runs modally (the source before it back afterwards), and the window grown to the
// themed frame and the zoom.
#include "Fendrix/AnnotateDialogLook.h"
#include "Fendrix/FendrixEntry.h"
#include "Fendrix/VDlgCalibrationMode.h"
#include "Fendrix/VFendrixDialog.h"
#include "Wendril/EXButton.h"
#include "Wendril/EXButtonTheme.h"
#include "Wendril/EXDialogTheme.h"
#include "Wendril/EXResMngr.h"
#include "Wendril/ResClassCode.h"
#include "api/host/ObjectIds.h"
#include "ui/DialogTemplate.h"
#include "ui/ResourceModule.h"
#include "ui/WinStyles.h"

#include <gtest/gtest.h>

#include <vector>

namespace dialogopeningtest {

// Hands out a reference to one static pointer, so a test installs its manager by assigning to the
// call and Lookup reads the same slot. It starts null, and it has to be cleared before the manager
// it points at goes out of scope.
CEXResMngr*& Resources()
{
    static CEXResMngr* resources = nullptr;
    return resources;
}

// Registered as a plain function pointer with no context argument, which is why the manager
// travels through Resources(). Every other id is answered with null.
void* Lookup(int id)
{
    return id == corbant::kGlobalResMngrOrdinary ? Resources() : nullptr;
}

// Records the resource source and the window's growth as its opening sees them, then closes.
class Probe : public CVFendrixDialog {
public:
    // The template is built in memory and kept as a member, because DoModal uses it only after
    // this constructor has returned.
    Probe() : m_template(L"Probe", DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU, 0, 0, 120, 60, L"Tahoma", 9)
    {
        m_template.PushButton(L"OK", IDOK, 10, 40, 40, 14);
        InitModalIndirect(&m_template, nullptr);
    }
    BOOL OnInitDialog() override
    {
        CEXDialog::OnInitDialog();
        during = AfxGetResourceHandle();
        const annotatedialog::Look look(*this);
        GetWindowRect(&window);
        GetClientRect(&client);
        grown = look.Grown();
        // Ending the dialog during its own initialisation lets DoModal return without user input.
        // IDCANCEL is the value the tests expect back from it.
        EndDialog(IDCANCEL);
        return TRUE;
    }
    CDialogTemplate m_template;
    HINSTANCE during = nullptr;
    CRect window;
    CRect client;
    CRect grown;
};

// The calibration-mode dialog as it opens: what its opening made of the window and the
// buttons, then a click on each mode's button in turn, and OK.
class ModeProbe : public CVDlgCalibrationMode {
public:
    ModeProbe() : CVDlgCalibrationMode(nullptr) {}
    // The real opening runs first, so the values recorded below are what it left behind, before
    // any click.
    BOOL OnInitDialog() override
    {
        CVDlgCalibrationMode::OnInitDialog();
        during = AfxGetResourceHandle();
        GetWindowRect(&window);
        firstChecked = IsDlgButtonChecked(kFirstModeButton) == BST_CHECKED;
        dialogThemed = GetTheme() != nullptr;
        for (int id : {kFirstModeButton, kFirstModeButton + kModeCount - 1, kGroupBox, IDOK, IDCANCEL}) {
            // FromHandlePermanent finds only windows already bound to a C++ object, so a control
            // the dialog did not attach to a CEXButton adds nothing to the count.
            auto* button = dynamic_cast<CEXButton*>(CWnd::FromHandlePermanent(GetDlgItem(id)->GetSafeHwnd()));
            themed += button != nullptr && button->GetTheme() != nullptr ? 1 : 0;
        }
        // SendMessage returns after the handler has run, so m_nMode can be read straight away. The
        // order 2, 1, 3 moves both down and up, and its last entry is the mode GetMode must still
        // report after closing.
        for (int mode : {2, 1, 3}) {
            const int id = kFirstModeButton + mode;
            SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(id)->GetSafeHwnd()));
            modes.push_back(m_nMode);
        }
        EndDialog(IDOK);
        return TRUE;
    }
    HINSTANCE during = nullptr;
    CRect window;
    bool firstChecked = false;
    bool dialogThemed = false;
    int themed = 0;
    std::vector<int> modes;
};

} // namespace dialogopeningtest

using namespace dialogopeningtest;

TEST(DialogOpening, AModalRunTakesThisLibrarysResourcesAndGivesThemBack)
{
    ASSERT_NE(GetFendrixInstance(), nullptr);
    const HINSTANCE kept = AfxGetResourceHandle();
    // A third module stands in as the earlier source. If the source before the run were the
    // default one, falling back to the default would look the same as restoring it.
    const HINSTANCE other = AfxRegisterResourceModule(L"DialogOpeningTest.dll", nullptr, 0);
    AfxSetResourceHandle(other);
    Probe probe;
    EXPECT_EQ(probe.DoModal(), IDCANCEL);
    EXPECT_EQ(probe.during, GetFendrixInstance());
    EXPECT_EQ(AfxGetResourceHandle(), other);
    AfxSetResourceHandle(kept);
}

TEST(DialogOpening, TheWindowGrowsToTheThemedFrameThenByTheZoom)
{
    struct Case {
        int border; // 0: no dialog theme
        float zoom;
    };
    // The border cases cover a wide and a narrow frame, the zoom alone, both together, and
    // neither.
    const Case cases[] = {{6, 1.0F}, {1, 1.0F}, {6, 1.5F}, {0, 1.0F}, {0, 1.2F}};
    SetGlobalObjectInterfaceUI1(&Lookup);
    for (const Case& c : cases) {
        CEXResMngr resources;
        resources.SetZoom(c.zoom);
        if (c.border > 0) {
            auto* theme = new CEXDialogTheme;
            theme->m_nBorderWidth = static_cast<UINT>(c.border);
            resources.RegTheme(annotatedialog::kDialogTheme, RES_CLASS_DIALOG_THEME, theme, 0);
        }
        // The manager must be in place before the probe opens, since the look is computed inside
        // OnInitDialog.
        Resources() = &resources;
        Probe probe;
        EXPECT_EQ(probe.DoModal(), IDCANCEL);
        CRect expected = probe.window;
        if (c.border > 0) {
            // Half the difference between window and client width is the present frame on one
            // side. With a frame of 3, a border of 6 adds 3 pixels per side, while a border of 1
            // gives -2 and shrinks the window.
            const int grow = c.border - (probe.window.Width() - probe.client.Width()) / 2;
            expected.InflateRect(grow, grow);
        }
        // The zoom works on the rectangle already adjusted for the border, so the two steps cannot
        // be swapped. At 1.5 each side gains a quarter of the size: a width of 200 gains 50 left
        // and 50 right and becomes 300.
        if (c.zoom > 1.0F)
            expected.InflateRect(static_cast<int>((c.zoom - 1.0F) / 2.0F * static_cast<float>(expected.Width())),
                                 static_cast<int>((c.zoom - 1.0F) / 2.0F * static_cast<float>(expected.Height())));
        EXPECT_EQ(probe.grown, expected) << "border " << c.border << " zoom " << c.zoom;
        if (c.border == 0 && c.zoom == 1.0F) {
            EXPECT_EQ(probe.grown, probe.window) << "no theme, no zoom: the window as it is";
        }
        // The manager is local to this pass of the loop, so the shared pointer is cleared before
        // it is destroyed.
        Resources() = nullptr;
    }
    SetGlobalObjectInterfaceUI1(nullptr);
}

TEST(DialogOpening, TheCalibrationModeDialogOpensThemedAndKeepsTheChosenMode)
{
    SetGlobalObjectInterfaceUI1(&Lookup);
    CEXResMngr resources;
    auto* dialogTheme = new CEXDialogTheme;
    dialogTheme->m_nBorderWidth = 5;
    resources.RegTheme(annotatedialog::kDialogTheme, RES_CLASS_DIALOG_THEME, dialogTheme, 0);
    resources.RegTheme(annotatedialog::kButtonTheme, RES_CLASS_BUTTON_THEME, new CEXButtonTheme, 0);
    Resources() = &resources;
    const HINSTANCE kept = AfxGetResourceHandle();
    ModeProbe probe;
    EXPECT_EQ(probe.DoModal(), IDOK);
    EXPECT_EQ(probe.during, GetFendrixInstance());
    EXPECT_EQ(AfxGetResourceHandle(), kept);
    EXPECT_TRUE(probe.firstChecked);
    EXPECT_TRUE(probe.dialogThemed);
    EXPECT_EQ(probe.themed, 5) << "the radio buttons, the group box, OK and Cancel take the button theme";
    EXPECT_EQ(probe.modes, (std::vector<int>{2, 1, 3}));
    // Read after DoModal has returned: the mode is kept in the dialog object and outlives its
    // window.
    EXPECT_EQ(probe.GetMode(), 3);
    Resources() = nullptr;
    SetGlobalObjectInterfaceUI1(nullptr);
}
