// The volume measurement panel as a hidden modeless window over a manager that records what it
// is told: values rounded to two decimals, the formulas' enabling, reset buttons, OK and Cancel
// with and without a stored measurement, and the formula mode in the configuration (xmllint).
#include "api/annotation/VDlgSetVolumeMeasure.h"
#include "api/annotation/VVolumeMeasureManager.h"
#include "api/annotation/VolumeMeasure.h"
#include "api/config/tests/ConfigTestHost.h"
#include "api/framework/IWindowSystem.h"
#include "api/framework/UiWindowSystem.h"
#include "ui/UiThread.h"
#include "ui/User.h"
#include "ui/WinMessages.h"
#include "ui/WinUserConst.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace volumemeasurepaneltest {

// Records calls in order so that the tests can compare whole sequences. Title, status and formula
// are also passed on to the real keeper; deleting, redrawing and the state variable stop here. The
// popup flag is not overridden and works as in the base class.
class Manager : public CVVolumeMeasureManager {
public:
    void SetVolumeTitle(const CString& title) override
    {
        calls.push_back("title " + configtest::Narrow(title));
        CVVolumeMeasureManager::SetVolumeTitle(title);
    }
    void SetStatus(int status) override
    {
        calls.push_back("status " + std::to_string(status));
        CVVolumeMeasureManager::SetStatus(status);
    }
    // A fixed id in place of one made from the time, so the expected "delete VM-7" can be written
    // down.
    CString GetCurID() override { return L"VM-7"; }
    void DeleteVolumeMeasure(const CString& id) override { calls.push_back("delete " + configtest::Narrow(id)); }
    void SetFomulaMode(int mode) override
    {
        calls.push_back("formula " + std::to_string(mode));
        CVVolumeMeasureManager::SetFomulaMode(mode);
    }
    // Counted apart from the calls, so redraws do not turn up in the expected sequences.
    void ReDrawView() override { ++redraws; }
    void SetStateVariable() override { calls.push_back("state"); }
    std::vector<std::string> calls;
    int redraws = 0;
};

struct Host {
    explicit Host(const std::string& config)
    {
        EXPECT_TRUE(settings.Load(config));
        lookups.Set(corbant::kGlobalSettingManager, static_cast<IXSettingManager*>(&settings));
        // The cast registers the address of the base class part, the type under which the keeper
        // is known; virtual calls still reach the recording overrides.
        lookups.Set(corbant::kViewerVolumeMeasureManager, static_cast<CVVolumeMeasureManager*>(&manager));
        previous = corbant::SetWindowSystem(&corbant::UiWindowSystem::Instance());
        MakeUiThread();
    }
    ~Host() { corbant::SetWindowSystem(previous); }
    configtest::Lookups lookups;
    configtest::Settings settings;
    Manager manager;
    corbant::IWindowSystem* previous = nullptr;
};

std::wstring Text(CVDlgSetVolumeMeasure& p, int id)
{
    // Holds 63 characters and the terminator; a longer text would be cut.
    wchar_t text[64] = L"";
    ::GetWindowTextW(::GetDlgItem(p.m_hWnd, id), text, 64);
    return text;
}

bool Enabled(CVDlgSetVolumeMeasure& p, int id)
{
    return ::IsWindowEnabled(::GetDlgItem(p.m_hWnd, id)) != FALSE;
}

// Sends the command a button would send and returns once the handler is done, so results can be
// checked at once. It does not look at the enabled state: OK can be clicked here even while it is
// greyed out.
void Click(CVDlgSetVolumeMeasure& p, int id)
{
    // A real click moves the radio mark before the command arrives, but a sent command does not,
    // so the mark is set first. The ids of the formulas must be consecutive for this range.
    if (id >= CVDlgSetVolumeMeasure::kEllipsoid && id <= CVDlgSetVolumeMeasure::kLambert)
        p.CheckRadioButton(CVDlgSetVolumeMeasure::kEllipsoid, CVDlgSetVolumeMeasure::kLambert, id);
    ::SendMessageW(p.m_hWnd, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0);
}

} // namespace volumemeasurepaneltest

using volumemeasurepaneltest::Click;
using volumemeasurepaneltest::Enabled;
using volumemeasurepaneltest::Host;
using volumemeasurepaneltest::Text;
using P = CVDlgSetVolumeMeasure;

TEST(VolumeMeasurePanel, ANewMeasurementFillsRoundsAndIsKeptWithItsFormula)
{
    Host host("<viewer_config><Annotate_Setting><VolumeMeasure><mode>1</mode></VolumeMeasure></Annotate_Setting>"
              "</viewer_config>");
    CVDlgSetVolumeMeasure panel(nullptr);
    ASSERT_TRUE(panel.CreatePanel(nullptr));
    panel.PrepareNewMeasure();
    EXPECT_EQ(panel.GetFormulaMode(), 1) << "the stored mode";
    EXPECT_FALSE(Enabled(panel, P::kHeight));
    // The casts give the list a single element type, which a braced list in a loop needs.
    for (const int id : {static_cast<int>(P::kResetLength), static_cast<int>(P::kResetHeight),
                         static_cast<int>(P::kResetWidth), static_cast<int>(IDOK)})
        EXPECT_FALSE(Enabled(panel, id)) << id;
    EXPECT_TRUE(Enabled(panel, P::kEllipsoid));

    struct Value {
        double value;
        int type;
        const wchar_t* field;
        int id;
    };
    // 2.005 has no exact binary form and lies just below, so its expected text is computed with
    // the same "%.2f" instead of written out. Type 7 names no part: the call still returns 0 and
    // the length stays 3.14.
    for (const Value& v : {Value{3.14159, 0, L"3.14", P::kLength}, Value{1.0049, 2, L"1.00", P::kWidth},
                           Value{2.005, 3, nullptr, P::kVolume}, Value{9.0, 7, L"3.14", P::kLength}}) {
        EXPECT_EQ(panel.SetMeasureValue(v.value, v.type), 0);
        wchar_t expected[32];
        std::swprintf(expected, 32, L"%.2f", v.value);
        EXPECT_EQ(Text(panel, v.id), v.field != nullptr ? std::wstring(v.field) : std::wstring(expected));
    }
    EXPECT_DOUBLE_EQ(panel.GetLength(), 3.14);
    EXPECT_DOUBLE_EQ(panel.GetVolume(), CVDlgSetVolumeMeasure::Rounded(2.005));
    EXPECT_FALSE(Enabled(panel, P::kEllipsoid)) << "the formula is fixed once measuring began";
    EXPECT_TRUE(Enabled(panel, P::kResetLength));
    EXPECT_TRUE(Enabled(panel, P::kResetWidth));
    EXPECT_FALSE(Enabled(panel, P::kResetHeight)) << "no height in the prolate-spheroid formula";
    EXPECT_TRUE(Enabled(panel, IDOK));
    // As many redraws as there were calls of SetMeasureValue in the loop.
    EXPECT_EQ(host.manager.redraws, 4);

    // Resetting the width also clears the volume that depended on it, while the length keeps its
    // value. Afterwards the width's reset button is the enabled one and the length's is not.
    Click(panel, P::kResetWidth);
    EXPECT_TRUE(Enabled(panel, P::kResetWidth));
    EXPECT_FALSE(Enabled(panel, P::kResetLength));
    EXPECT_EQ(Text(panel, P::kWidth), L"0.00");
    EXPECT_EQ(Text(panel, P::kVolume), L"0.00");
    EXPECT_EQ(Text(panel, P::kLength), L"3.14");

    ::SetWindowTextW(::GetDlgItem(panel.m_hWnd, P::kTitle), L"Left kidney");
    Click(panel, IDOK);
    // "formula 1" was recorded before OK, when the stored mode was taken over. OK itself adds the
    // status, then the title, then the state variable, in that order.
    EXPECT_EQ(host.manager.calls,
              (std::vector<std::string>{"formula 1", "status 17", "title Left kidney", "state"}));
    EXPECT_EQ(panel.GetLength(), 0) << "values cleared once titled";
    EXPECT_EQ(configtest::XPath(host.settings.Write("volume-ok.xml"),
                                "string(/viewer_config/Annotate_Setting/VolumeMeasure/mode)"),
              "1");
}

// A radio button tells the keeper about the new formula at once, but the configuration changes on
// OK alone. Modes are 0 for ellipsoid, 1 for prolate and 2 for Lambert.
TEST(VolumeMeasurePanel, FormulaChoicesAreStoredOnOkOnlyAndCancelDeletesOnlyANewMeasurement)
{
    struct Case {
        const char* name;
        const char* config;
        int radio;
        bool ok;
        int popup;
        std::string stored; // "" when the configuration has no mode
        std::vector<std::string> calls;
    };
    // Without a stored mode the panel starts with formula 0, so each sequence opens with the
    // starting formula and goes on with the chosen one. OK adds no title or status here because no
    // value was ever measured.
    const Case cases[] = {
        {"Lambert then OK into an empty configuration", "<viewer_config/>", P::kLambert, true, 0, "2",
         {"formula 0", "formula 2"}},
        {"ellipsoid then OK replaces a stored mode",
         "<viewer_config><Annotate_Setting><VolumeMeasure><mode>2</mode></VolumeMeasure></Annotate_Setting>"
         "</viewer_config>",
         P::kEllipsoid, true, 0, "0", {"formula 2", "formula 0"}},
        {"Lambert then Cancel stores nothing and deletes the new measurement", "<viewer_config/>", P::kLambert,
         false, 0, "", {"formula 0", "formula 2", "delete VM-7", "state"}},
        {"Cancel over a stored measurement deletes nothing", "<viewer_config/>", P::kProlate, false, 1, "",
         {"formula 0", "formula 1", "state"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Host host(c.config);
        CVDlgSetVolumeMeasure panel(nullptr);
        ASSERT_TRUE(panel.CreatePanel(nullptr));
        panel.PrepareNewMeasure();
        Click(panel, c.radio);
        EXPECT_EQ(Enabled(panel, P::kHeight), c.radio != P::kProlate);
        // Flag 1 means that the panel stands over a stored measurement, and Cancel then must not
        // delete it. With 0, Cancel deletes the current id. Either button leaves the flag at 0.
        host.manager.SetPopupFlag(c.popup);
        Click(panel, c.ok ? IDOK : IDCANCEL);
        EXPECT_EQ(host.manager.GetPopupFlag(), 0);
        EXPECT_EQ(host.manager.calls, c.calls);
        // The XPath string() of a missing node is empty, which is how "nothing stored" is
        // recognised.
        EXPECT_EQ(configtest::XPath(host.settings.Write("volume-mode.xml"),
                                    "string(/viewer_config/Annotate_Setting/VolumeMeasure/mode)"),
                  c.stored);
    }
}

TEST(VolumeMeasurePanel, AStoredMeasurementShowsItsValuesAndOkOnlyClearsThePopupFlag)
{
    Host host("<viewer_config/>");
    CVDlgSetVolumeMeasure panel(nullptr);
    ASSERT_TRUE(panel.CreatePanel(nullptr));
    _VOLUME_MEASURE stored;
    // In mode 1 the height has no place in the formula, so the field shows 0.00 although 9.99 is
    // stored.
    stored.mode = 1;
    stored.title = L"Cyst";
    stored.length.value = 4.567;
    stored.height.value = 9.99;
    stored.width.value = 2.0;
    // Rounds up across the whole number: 4.9951 is shown as 5.00.
    stored.volume.value = 4.9951;
    panel.ShowMeasure(&stored);
    EXPECT_EQ(Text(panel, P::kLength), L"4.57");
    EXPECT_EQ(Text(panel, P::kHeight), L"0.00");
    EXPECT_EQ(Text(panel, P::kVolume), L"5.00");
    EXPECT_EQ(Text(panel, P::kTitle), L"Cyst");
    EXPECT_FALSE(Enabled(panel, P::kHeight));
    EXPECT_FALSE(Enabled(panel, P::kResetLength));
    EXPECT_FALSE(Enabled(panel, P::kProlate));
    host.manager.SetPopupFlag(1);
    host.manager.SetStatus(12);
    // Cleared after SetStatus, because that call is recorded too and would spoil the empty list
    // expected after OK.
    host.manager.calls.clear();
    Click(panel, IDOK);
    EXPECT_EQ(host.manager.GetPopupFlag(), 0);
    EXPECT_EQ(host.manager.calls, std::vector<std::string>{}) << "no title handed over";
    EXPECT_EQ(Text(panel, P::kLength), L"4.57") << "the values stay";

    // Without a manager the handlers do nothing and the panel stays as it is.
    host.lookups.Set(corbant::kViewerVolumeMeasureManager, nullptr);
    // The panel has to be visible first, otherwise the last check could not tell whether Cancel
    // had hidden it.
    panel.ShowWindow(SW_SHOW);
    Click(panel, IDCANCEL);
    EXPECT_TRUE(panel.IsWindowVisible());
}
