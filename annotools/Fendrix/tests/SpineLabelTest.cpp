// The spine labels' patient points against numpy, the saved Font and Box texts read back by
// xmllint (set directly and through the property dialog), the face that would break them, and
// labels that would land nowhere.
#include "AnnotateFixture.h"

#include "Fendrix/VAnnotatePropertyForm.h"
#include "Fendrix/VDlgAnnotateProperty.h"
#include "Fendrix/VUISpineLabel.h"
#include "api/framework/IVScoutManager.h"
#include "api/framework/tests/TestLookups.h"
#include "api/host/IXSettingManager.h"
#include "api/xmlhelpers/XmlHelpers.h"
#include "testkit/PythonServer.h"
#include "testkit/TestKit.h"
#include "ui/ComboBox.h"
#include "ui/WinMessages.h"
#include "ui/WinUserConst.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace spinelabeltest {

using annotatetest::Host;
using annotatetest::ViewParam;

// The configuration as one document; nodes go out as copies and come back by group and name.
class Settings : public IXSettingManager {
public:
    // The name is fixed, so two of these objects alive at once would write and remove the same
    // file.
    Settings() : file(std::filesystem::temp_directory_path() / "fendrix_spine_label.xml")
    {
        document = CreateEmptyXMLDocument(TRUE);
        // At the start only viewer_config and Other can be found as groups, so a save has to bring
        // Annotate_Setting in as a child of viewer_config. Other is there to show that a save
        // leaves its neighbours in place.
        document->loadXML(L"<viewer_config><Other/></viewer_config>");
    }
    // Removing a file that was never written is no error, so tests that save nothing end the same
    // way.
    ~Settings() override { std::filesystem::remove(file); }
    CPropertyPage* GetFirstPage(IXMLDOMNodePtr) override { return nullptr; }
    int AddPage(CPropertyPage*, int, HINSTANCE, CString, int, CPropertyPage*, int) override { return 1; }
    int GetPageCount() override { return 0; }
    _PROPERTYPAGEINFO* GetPageInfo(int) override { return nullptr; }
    int LoadSetting() override { return 1; }
    int CloseSetting() override { return 1; }
    int SetUserProfile(void*, IXMLDOMNodePtr) override { return 0; }
    void* GetProfileOwner() override { return nullptr; }
    int ReloadViewerSetting() override { return 0; }
    IXMLDOMNodePtr RequestUserProfile(CString, CString, CString) override { return nullptr; }
    // The node returned lives in a freshly parsed document. A caller that edits it changes nothing
    // here until it hands the node back through SetSettingNode, so a forgotten write-back shows up
    // in the saved file.
    IXMLDOMNodePtr GetSettingNode(CString xpath) override
    {
        if (!SelectSingleNode(document, xpath))
            return nullptr;
        IXMLDOMDocumentPtr copy = CreateEmptyXMLDocument(TRUE);
        copy->loadXML(document->Getxml());
        return SelectSingleNode(copy, xpath);
    }
    // Replaces the child of that name instead of adding a second one. An unknown group returns 0
    // and changes nothing; a null node removes the old child and still returns 1.
    int SetSettingNode(CString group, CString child, IXMLDOMNodePtr node) override
    {
        IXMLDOMNodePtr groupNode = SelectSingleNode(document, L"//" + group);
        if (!groupNode)
            return 0;
        if (IXMLDOMNodePtr old = SelectSingleNode(groupNode, child))
            RemoveNode(old);
        // The node belongs to another document, so a deep copy is imported before it is appended.
        if (node)
            groupNode->appendChild(document->importNode(node, VARIANT_TRUE));
        return 1;
    }
    int SaveSetting() override { return SaveXMLFile(document, CString(file.wstring().c_str())) ? 1 : 0; }
    // Queries the file on disk, not the document in memory, so an expectation holds only after
    // SaveSetting has run. The trailing newlines of xmllint are cut to let the tests compare whole
    // strings.
    std::string XPath(const char* expression) const
    {
        std::string out;
        testkit::RunTool("xmllint --xpath " + testkit::Quote(expression) + " " + testkit::Quote(file.string()), &out);
        while (!out.empty() && out.back() == '\n')
            out.pop_back();
        return out;
    }

    IXMLDOMDocumentPtr document;
    std::filesystem::path file;
};

// Stands in for the scout manager: it keeps the style it is given and counts the calls, so a test
// can tell "not called" from "called with the same values".
class Scouts : public IVScoutManager {
public:
    int RegisterScoutLineText(CString, CVDataInstanceInfo*) override { return 0; }
    int SetSpineLabel(const _SPINE_LABEL_INFO* label) override
    {
        stored.push_back(*label);
        return 2;
    }
    void SetSpineLabelProperties(_ANNOTATE_PROPERTY_FONT* f, _ANNOTATE_PROPERTY_TEXTBOX* b) override
    {
        font = *f;
        box = *b;
        ++told;
    }
    void GetSpineLabelProperties(_ANNOTATE_PROPERTY_FONT* f, _ANNOTATE_PROPERTY_TEXTBOX* b) override
    {
        *f = font;
        *b = box;
    }
    void UpdateSpineLabelDialog(CString, CString) override { ++panelUpdates; }
    int ShowSpineLabelDialog(int show) override
    {
        // Counted apart from the updates, because the notice test expects a refresh of the panel
        // without a request to show it.
        ++panelShows;
        return show;
    }
    std::vector<_SPINE_LABEL_INFO> stored;
    int panelUpdates = 0;
    int panelShows = 0;
    _ANNOTATE_PROPERTY_FONT font;
    _ANNOTATE_PROPERTY_TEXTBOX box;
    int told = 0;
};

// The lookups are plain function pointers and carry no object with them, so the current settings
// must be reachable from a free function. The pointer does not own anything; Installed sets and
// clears it.
Settings*& CurrentSettings()
{
    static Settings* settings = nullptr;
    return settings;
}

Scouts*& CurrentScouts()
{
    static Scouts* scouts = nullptr;
    return scouts;
}

// The object travels as void*, so a cast back to the interface relies on Settings having
// IXSettingManager as its only base and thus sharing its address.
void* GlobalWithSettings(int id)
{
    return id == 1010 ? CurrentSettings() : nullptr;
}

// Only the scout manager is answered here. Every other id goes on to the host, whose objects the
// views and labels still need.
void* ViewerWithScouts(int id)
{
    return id == corbant::kViewerScoutManager ? CurrentScouts() : Host::Lookup(id);
}

// The host's lookups with the scout manager and the setting manager, for one test.
class Installed {
public:
    // Both pointers are filled before the lookups are switched, so no lookup can find them null.
    // Each setter returns the lookup it replaces, which the destructor puts back.
    Installed(Settings* settings, Scouts* scouts)
    {
        CurrentSettings() = settings;
        CurrentScouts() = scouts;
        global = SetGlobalObjectInterfaceUI1(&GlobalWithSettings);
        viewer = SetViewerObjectInterfaceUI1(&ViewerWithScouts);
    }
    ~Installed()
    {
        SetGlobalObjectInterfaceUI1(global);
        SetViewerObjectInterfaceUI1(viewer);
        CurrentSettings() = nullptr;
        CurrentScouts() = nullptr;
    }
    // A copy would restore the lookups and clear the pointers a second time, perhaps while the
    // first object is still in use.
    Installed(const Installed&) = delete;
    Installed& operator=(const Installed&) = delete;

private:
    ObjectLookupUI1 global = nullptr;
    ObjectLookupUI1 viewer = nullptr;
};

// The property dialog with its colour dialog answered: red.
class RedColourProperty : public CVDlgAnnotateProperty {
public:
    RedColourProperty() : CVDlgAnnotateProperty(nullptr, nullptr) {}
    int AskColour(int, int& colour) override
    {
        // Colours keep red in the low byte, so this is 255, the number that opens the saved Font
        // text.
        colour = 0x0000FF;
        return 1;
    }
};

// Sends what a control sends its parent: the id in the low word, the notification code in the high
// word and the control's handle. The id must exist in the dialog, since the result of GetDlgItem
// is used unchecked.
void SendCommand(CWnd& dialog, int id, int code)
{
    dialog.SendMessage(WM_COMMAND, MAKEWPARAM(id, code), reinterpret_cast<LPARAM>(dialog.GetDlgItem(id)->GetSafeHwnd()));
}

// The using-declaration makes SetSpineReferencePoint callable from the tests, which can then place
// a label without a mouse gesture.
class Probe : public CVUISpineLabel {
public:
    Probe() : CVUISpineLabel(nullptr) {}
    using CVUISpineLabel::SetSpineReferencePoint;
};


TEST(SpineLabelGeometry, PatientPointsOfImagePointsMatchNumpyAndProjectBack)
{
    struct Plane {
        CVVect4D o, x, y;
        CVPoint2D<double> spacing;
    };
    // In the first plane the image point below gives (10, -100 + 37.5 * 0.5, 80 - 101.25 * 0.7) =
    // (10, -81.25, 9.125). The second plane's directions have a dot product of 0.06, so they are
    // not quite perpendicular: finding the column by a plain dot product would miss by about 1.6
    // pixels.
    const Plane planes[] = {
        // Sagittal: rows run anterior-posterior, columns foot-ward.
        {{10, -100, 80}, {0, 1, 0}, {0, 0, -1}, {0.5, 0.7}},
        // Oblique, directions not of unit length.
        {{-20.5, 30, 12}, {2, 0.2, 0}, {0, 0.3, -3}, {0.8, 1.25}},
    };
    const CVPoint2D<double> image{37.5, 101.25};
    for (const Plane& p : planes) {
        const CVVect4D patient = CVUISpineLabel::ImageToPatient(image, p.o, p.x, p.y, p.spacing);
        std::ostringstream script;
        // Seventeen digits carry a double through text without loss, so numpy starts from the same
        // numbers.
        script.precision(17);
        script << "import numpy as np\n"
               << "o=np.array([" << p.o.x << "," << p.o.y << "," << p.o.z << "])\n"
               << "x=np.array([" << p.x.x << "," << p.x.y << "," << p.x.z << "]); x=x/np.linalg.norm(x)*" << p.spacing.x << "\n"
               << "y=np.array([" << p.y.x << "," << p.y.y << "," << p.y.z << "]); y=y/np.linalg.norm(y)*" << p.spacing.y << "\n"
               << "q=o+x*" << image.x << "+y*" << image.y << "\n"
               << "n=np.cross(x,y); off=q+n*7.0\n"
               << "ij=np.linalg.solve(np.column_stack([x,y,n]),off-o)\n"
               << "print(' '.join('%.9f'%v for v in list(q)+list(ij[:2])))\n";
        std::string out;
        testkit::RunPython("-c " + testkit::Quote(script.str()), &out);
        std::istringstream values(out);
        // If Python prints nothing the values stay 0 and the comparisons below fail, instead of
        // reading uninitialised memory.
        double q[3] = {};
        double ij[2] = {};
        values >> q[0] >> q[1] >> q[2] >> ij[0] >> ij[1];
        EXPECT_NEAR(patient.x, q[0], 1e-6);
        EXPECT_NEAR(patient.y, q[1], 1e-6);
        EXPECT_NEAR(patient.z, q[2], 1e-6);
        // A point off the plane falls onto the image point below it, along the normal.
        const CVVect4D x = p.x * (p.spacing.x / std::sqrt(p.x * p.x));
        const CVVect4D y = p.y * (p.spacing.y / std::sqrt(p.y * p.y));
        // The cross product of the scaled directions is not of unit length. In the first plane it
        // is (-0.35, 0, 0), so seven times it moves the point 2.45 along the normal, from x = 10
        // to 7.55.
        const CVVect4D n(x.y * y.z - x.z * y.y, x.z * y.x - x.x * y.z, x.x * y.y - x.y * y.x);
        const CVVect4D off(patient.x + 7 * n.x, patient.y + 7 * n.y, patient.z + 7 * n.z);
        const CVPoint2D<double> back = CVUISpineLabel::PatientToImage(off, p.o, p.x, p.y, p.spacing);
        EXPECT_NEAR(back.x, ij[0], 1e-6);
        EXPECT_NEAR(back.y, ij[1], 1e-6);
        // Checked against the starting point as well as numpy: a round trip alone would also pass
        // if both conversions shared one mistake.
        EXPECT_NEAR(back.x, image.x, 1e-6);
        EXPECT_NEAR(back.y, image.y, 1e-6);
    }
    // Without an image position the point stays in image pixels.
    const CVVect4D flat = CVUISpineLabel::ImageToPatient(image, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0.5, 0.5});
    // An origin of all zeros counts as no position. The spacing of 0.5 is then not applied, or
    // this would be 18.75.
    EXPECT_DOUBLE_EQ(flat.x, 37.5);
    EXPECT_DOUBLE_EQ(flat.z, 0.0);
    // The way back must skip the spacing too; dividing by it would give 202.5.
    const CVPoint2D<double> same = CVUISpineLabel::PatientToImage(flat, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0.5, 0.5});
    EXPECT_DOUBLE_EQ(same.y, 101.25);
}

TEST(SpineLabelSettings, PropertiesAreSavedAsFontAndBoxTextsAndAFaceWithTheSeparatorIsRefused)
{
    Host host;
    ScopedLookups lookups;
    Settings settings;
    Scouts scouts;
    // Declared after the settings and scouts, so it is destroyed first and the lookups are
    // restored while both objects still exist.
    const Installed installed(&settings, &scouts);

    Probe label;
    _ANNOTATE_PROPERTY_FONT font;
    font.colour = 255;
    font.size = 16;
    font.faceName = L"Tahoma";
    font.bold = 1;
    font.italic = 0;
    _ANNOTATE_PROPERTY_TEXTBOX box;
    box.boxShown = 1;
    box.noFill = 1;
    box.backgroundColour = 0x102030;
    box.backgroundColourSet = 1;
    box.borderColour = 65280;
    box.borderColourSet = 0;
    label.SetProperties(nullptr, &font, nullptr, &box);
    // The Font fields are colour, size, face, bold and italic. The Box fields are shown, no fill,
    // background, background set, border and border set, with colours in decimal: 0x102030 is
    // 1056816.
    EXPECT_EQ(settings.XPath("string(/viewer_config/Annotate_Setting/SpineLabel/Font)"), "255/16/Tahoma/1/0");
    EXPECT_EQ(settings.XPath("string(/viewer_config/Annotate_Setting/SpineLabel/Box)"), "1/1/1056816/1/65280/0");
    EXPECT_EQ(settings.XPath("count(/viewer_config/Annotate_Setting/SpineLabel)"), "1");
    EXPECT_EQ(settings.XPath("count(/viewer_config/Other)"), "1");

    // A face holding "/" would split the Font text: the previous face stays.
    font.faceName = L"Bad/Face";
    // Changed together with the bad face to show that only the face is refused; the new size is
    // still saved.
    font.size = 20;
    label.SetProperties(nullptr, &font, nullptr, &box);
    EXPECT_EQ(settings.XPath("string(/viewer_config/Annotate_Setting/SpineLabel/Font)"), "255/20/Tahoma/1/0");
    EXPECT_EQ(settings.XPath("count(/viewer_config/Annotate_Setting/SpineLabel/Font)"), "1");
    // The views draw with what the scout manager was told.
    EXPECT_EQ(scouts.told, 2);
    // The refused face must not reach the scout manager either, or the views would draw with a
    // face that the settings do not hold.
    EXPECT_EQ(scouts.font.faceName, CString(L"Tahoma"));
    EXPECT_EQ(scouts.box.borderColour, 65280);
}

TEST(SpineLabelPlacing, WithoutAViewDataOrFrameNothingIsStored)
{
    Host host;
    ScopedLookups lookups;
    Settings settings;
    Scouts scouts;
    const Installed installed(&settings, &scouts);
    ViewParam param;
    auto view = host.View(param);
    auto* label = new Probe();
    view->AddComponent(label);
    // The view has no data unit: the point would be (-1, -1, -1).
    EXPECT_EQ(label->SetSpineReferencePoint(CPoint(20, 30), 0, 0, L"C1"), -1);
    POINT at{20, 30};
    // Starts at 0 so that the -1 expected below can only have been written by HitTest.
    int group = 0;
    EXPECT_EQ(label->HitTest(&at, &group), -1);
    EXPECT_EQ(group, -1);
    // Gestures need the spine-label tool.
    EXPECT_EQ(label->StartDragging(MK_LBUTTON, &at), 0);
    EXPECT_EQ(label->EndDragging(MK_LBUTTON, &at), 0);
    EXPECT_TRUE(scouts.stored.empty());
    // This label was never added to a view, a case apart from a view that has no data.
    Probe alone;
    EXPECT_EQ(alone.SetSpineReferencePoint(CPoint(1, 1), 0, 0, L"C1"), -1);
    EXPECT_TRUE(scouts.stored.empty());
}

TEST(SpineLabelSettings, ThePropertyDialogShowsTheScoutManagersStyleAndApplySavesTheChanges)
{
    using Form = CVAnnotatePropertyForm;
    Host host;
    ScopedLookups lookups;
    Settings settings;
    Scouts scouts;
    // Bold and italic start at 0 and the size at 20, so each value that differs in the saved text
    // comes from a command sent below.
    scouts.font = _ANNOTATE_PROPERTY_FONT{1, 0xFFFFFF, 1, 20, L"Tahoma", 0, 0};
    scouts.box = _ANNOTATE_PROPERTY_TEXTBOX{1, 0, 1, 0xFFFFFF, 1, 0xFFFFFF, 1};
    const Installed installed(&settings, &scouts);

    Probe label;
    RedColourProperty dialog;
    // The label is given before the window opens, because the groups are enabled and filled by the
    // time OpenModeless returns.
    dialog.SetSpineLabel(&label);
    ASSERT_TRUE(dialog.OpenModeless(nullptr));
    // Labels have no line or fill: those groups are off; the text and box groups show the style
    // (no box shown, transparent).
    EXPECT_FALSE(dialog.GetDlgItem(Form::kLineSwatch)->IsWindowEnabled());
    EXPECT_FALSE(dialog.GetDlgItem(Form::kFillTransparency)->IsWindowEnabled());
    EXPECT_TRUE(dialog.GetDlgItem(Form::kSizeList)->IsWindowEnabled());
    auto* sizes = static_cast<CComboBox*>(dialog.GetDlgItem(Form::kSizeList));
    // GetLBText needs a valid index, and GetCurSel gives -1 when nothing is selected, so the test
    // stops here in that case.
    ASSERT_GE(sizes->GetCurSel(), 0);
    CString size;
    sizes->GetLBText(sizes->GetCurSel(), size);
    EXPECT_EQ(size, CString(L"20"));
    EXPECT_EQ(dialog.IsDlgButtonChecked(Form::kDisplay), static_cast<UINT>(BST_UNCHECKED));
    // Opening the dialog only reads the style; nothing is sent back until Apply.
    EXPECT_EQ(scouts.told, 0);

    // Selecting an entry from code sends no notification, so CBN_SELCHANGE is sent by hand. Entry
    // 3 is size 12, as the saved text shows.
    sizes->SetCurSel(3);
    SendCommand(dialog, Form::kSizeList, CBN_SELCHANGE);
    SendCommand(dialog, Form::kBold, BN_CLICKED);
    SendCommand(dialog, Form::kFontSwatch, BN_CLICKED);
    SendCommand(dialog, Form::kDisplay, BN_CLICKED);
    SendCommand(dialog, CVDlgAnnotateProperty::kApply, BN_CLICKED);
    EXPECT_EQ(settings.XPath("string(/viewer_config/Annotate_Setting/SpineLabel/Font)"), "255/12/Tahoma/1/0");
    EXPECT_EQ(settings.XPath("string(/viewer_config/Annotate_Setting/SpineLabel/Box)"),
              "1/1/16777215/1/16777215/1");
    // Four edits and one Apply make a single call: the edits stay in the dialog until then.
    EXPECT_EQ(scouts.told, 1);
    EXPECT_EQ(scouts.font.size, 12);

    // Cancel after Apply keeps what was applied; nothing more is written.
    SendCommand(dialog, Form::kItalic, BN_CLICKED);
    // The italic click was never applied, so the saved text must still end in 0.
    SendCommand(dialog, CVDlgAnnotateProperty::kCancel, BN_CLICKED);
    EXPECT_EQ(scouts.told, 1);
    EXPECT_EQ(settings.XPath("string(/viewer_config/Annotate_Setting/SpineLabel/Font)"), "255/12/Tahoma/1/0");
    dialog.DestroyWindow();
}

// A view's reset notice (value 10121) refreshes the spine-label panel where the reset takes the
// annotations ("2D" property 10302, on unless set to 0); the labels' own notice (12302) and
// other values leave it alone.
TEST(SpineLabelNotices, AResetThatTakesTheAnnotationsRefreshesTheLabelsPanel)
{
    Host host;
    Settings settings;
    Scouts scouts;
    Installed installed(&settings, &scouts);
    Probe label;
    // The label hears the notice while the state-variable manager tells its groups, as the
    // views do: a reset's value is switched to the next tool's once they are told.
    class Teller : public annotatetest::Tools {
    public:
        int SetParam(std::uint64_t id, void*, void*) override
        {
            // The label is updated inside the manager's call, while the value of the notice can
            // still be read. Asking it after SetParam returns would be too late for a reset.
            result = label->Update(this, id);
            return 2;
        }
        // A class local to a function cannot use that function's variables, so the label is handed
        // over as a pointer.
        Probe* label = nullptr;
        int result = -1;
    };
    auto* teller = new Teller; // the manager deletes its groups
    teller->label = &label;
    host.states.AddStateVariable(teller, L"SpineLabelTest");
    // The value is a copy, so the manager may change it through the pointer without touching the
    // table of cases.
    const auto notify = [&](unsigned int value) {
        host.states.SetParam(CVParamIDGen::GenID(CString(), 0, 2, -1), &value, nullptr);
        return teller->result;
    };
    // The result and the refresh are separate: a reset returns 0 even when it refreshes the panel,
    // while the labels' own notice returns 2 and refreshes nothing.
    const struct {
        const char* what;
        int property; // -1: no "2D" set
        unsigned int value;
        int result, updates;
    } cases[] = {
        {"a reset, no 2D set", -1, 10121, 0, 1},
        {"a reset taking the annotations", 1, 10121, 0, 1},
        {"a reset keeping the annotations", 0, 10121, 0, 0},
        {"the labels' own notice", 1, 12302, 2, 0},
        {"another value", 1, 10122, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Cleared for each case, or the property of the case before would remain and "no 2D set"
        // could not be tested.
        host.properties.units.clear();
        if (c.property >= 0)
            host.properties.units[L"2D"].values[10302] = c.property;
        scouts.panelUpdates = 0;
        EXPECT_EQ(notify(c.value), c.result);
        EXPECT_EQ(scouts.panelUpdates, c.updates);
        EXPECT_EQ(scouts.panelShows, 0) << "a value notice is no tool change";
    }
}

} // namespace spinelabeltest
