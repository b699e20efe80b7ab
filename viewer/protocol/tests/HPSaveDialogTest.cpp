// The protocol save dialog as the user meets it: the name's prefix and check, the conditions it
// takes from the studies on the screen, the selectors' rules, the two "Apply to all" buttons and
// what Save leaves for the caller.
#include "Ylvane/XMsgBox.h"
#include "api/host/IVDataManager.h"
#include "api/host/ObjectIds.h"
#include "api/study/VDataSeriesInfo.h"
#include "api/study/VDataStudyInfo.h"
#include "base/Exception.h"
#include "ui/UiThread.h"
#include "ui/User.h"
#include "ui/WinMessages.h"
#include "viewer/loading/tests/ViewerTestHost.h"
#include "viewer/module/ViewerMLSupport.h"
#include "viewer/protocol/HPManagerRecords.h"
#include "viewer/protocol/VHPDlgSave.h"
#include "viewer/protocol/VHPManager.h"
#include "viewer/protocol/tests/ProtocolFiles.h"
#include "xml/XMLDOMDocument.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace hpsavedialogtest {

using protocoltest::Narrow;
using D = CVHPDlgSave;

// The UID serves as both study key and instance UID. Texts go into the markup unescaped, so
// arguments must not contain characters such as & or <.
std::unique_ptr<CVDataStudyInfo> MakeStudy(const wchar_t* uid, const wchar_t* description,
                                           std::vector<std::pair<const wchar_t*, const wchar_t*>> series)
{
    CString text;
    text.Format(L"<study><study_key>%s</study_key><study_instance_uid>%s</study_instance_uid>"
                L"<study_desc>%s</study_desc><request_name>HEAD ROUTINE</request_name>"
                L"<source_aetitle>CT_SCANNER</source_aetitle></study>",
                uid, uid, description);
    IXMLDOMDocumentPtr document = CreateEmptyXMLDocument(FALSE);
    document->loadXML(static_cast<LPCWSTR>(text));
    auto study = std::make_unique<CVDataStudyInfo>(document->GetdocumentElement(), 0);
    int n = 1;
    for (const auto& [key, desc] : series) {
        CString s;
        // The arguments must follow the order of the placeholders, as a variadic format cannot
        // check them; uid and n are passed again for the instance UID.
        s.Format(L"<series><series_instance_uid>%s.%d</series_instance_uid><series_key>%s</series_key>"
                 L"<series_no>%d</series_no><series_desc>%s</series_desc><modality>CT</modality>"
                 L"<bodypart>HEAD</bodypart><instance><sop_instance_uid>%s.%d.1</sop_instance_uid>"
                 L"<file_location>a.dcm</file_location></instance></series>",
                 uid, n, key, n, desc, uid, n);
        IXMLDOMDocumentPtr part = CreateEmptyXMLDocument(FALSE);
        part->loadXML(static_cast<LPCWSTR>(s));
        study->CreateSeries(part->GetdocumentElement(), 0, 0, 0, 0);
        ++n;
    }
    return study;
}

// Answers from two members the fixture fills. The pointers are borrowed: the fixture's unique_ptrs
// own the studies and must outlive their use here.
class Studies : public IVDataManager {
public:
    CVDataStudyInfo* GetCurrentStudy() override { return current; }
    unsigned int GetNewDataUID() override { return 0; }
    CVDataStudyInfo* FindOpenedStudyByUID(CString uid) override
    {
        for (CVDataStudyInfo* s : open)
            if (s->GetStudyUID() == uid)
                return s;
        // Null means the study is not open. The image set with UID 9.9.9 reaches this line and
        // ends up flagged NoSeries.
        return nullptr;
    }
    void SetStudyBookmark(CString, CString, int) override {}
    BOOL IsStudyBookmarked(CString, CString) override { return FALSE; }
    int IsRelatedExamHold() override { return 0; }
    CVDataStudyInfo* current = nullptr;
    std::vector<CVDataStudyInfo*> open;
};

class HPSaveDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CVViewerMLSupport::LoadStringTable();
        // Two monitors of 1280 by 1024 side by side; the second spans x from 1280 to 2560. Their
        // count is the 2 in the expected prefix CT-2.
        for (int i = 0; i < 2; ++i) {
            screens.push_back(std::make_unique<viewertesthost::MonitorFake>(RECT{1280 * i, 0, 1280 * (i + 1), 1024},
                                                                             nullptr, 1));
            // The manager fake gets a bare pointer, while the vector of unique_ptrs keeps
            // ownership.
            monitors.monitors.push_back(screens.back().get());
        }
        host.Global(corbant::kGlobalMonitorManager, &monitors);
        host.Viewer(corbant::kViewerHPManager, &manager);
        host.Viewer(corbant::kViewerDataManager, &studies);
        current = MakeStudy(L"1.2.3.1", L"HEAD", {{L"S1", L"AXIAL"}, {L"S2", L"CORONAL"}});
        prior = MakeStudy(L"1.2.3.2", L"HEAD OLD", {{L"P1", L"AXIAL OLD"}});
        studies.current = current.get();
        studies.open = {current.get(), prior.get()};
        // Message boxes are answered with OK at once and their texts recorded, so no box waits for
        // a user and tests can compare what was said.
        CXMsgBox::SetAnswerHook([this](const CString& text, int) {
            messages.push_back(Narrow(text));
            return IDOK;
        });
    }
    void TearDown() override
    {
        // The hook captures this fixture, so it must be gone before the fixture is destroyed.
        CXMsgBox::SetAnswerHook(nullptr);
        manager.UnInitialize();
    }
    // Opens the dialog over image sets of the current study's first series, the prior study
    // and the study list's monitor, runs the steps once it shows and answers what DoModal gave.
    INT_PTR Run(D& dialog, const std::function<void(D&)>& steps, bool saves = false)
    {
        // The last number of a row marks a monitor that shows the study list, as in the third row.
        // The fourth row names a study that is not open.
        dialog.SetImageSetSources({{L"1.2.3.1", L"S1", L"1 AXIAL", 0},
                                   {L"1.2.3.2", L"P1", L"1 AXIAL OLD", 0},
                                   {L"1.2.3.2", L"P1", L"", 1},
                                   {L"9.9.9", L"", L"", 0}});
        bool done = false;
        MakeUiThread();
        // DoModal does not return until the dialog ends, so the steps must run from inside its
        // message loop. The function is queued beforehand and queues itself again every 20 ms
        // until the window is visible. It captures locals by reference, which is sound because
        // they live until DoModal has returned.
        std::function<void()> act = [&] {
            if (dialog.GetSafeHwnd() == nullptr || !::IsWindowVisible(dialog.GetSafeHwnd())) {
                RunOnUiThreadAfter(20, act);
                return;
            }
            done = true;
            // With saves false the steps leave the dialog open and it is cancelled afterwards, or
            // DoModal would not return. With saves true the steps must end in a Save that
            // succeeds.
            steps(dialog);
            // A dialog the steps ended with Save is not closed again.
            if (!saves)
                dialog.SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        };
        RunOnUiThreadAfter(20, act);
        const INT_PTR result = dialog.DoModal();
        // Catches a dialog that ended before the steps ran; without this, checks on untouched
        // defaults could mislead.
        EXPECT_TRUE(done);
        return result;
    }

    // Members are destroyed in reverse order, so the host, declared first, outlives the monitors,
    // manager and studies whose addresses it was given.
    viewertesthost::ScopedHost host;
    viewertesthost::MonitorManagerFake monitors;
    std::vector<std::unique_ptr<viewertesthost::MonitorFake>> screens;
    CVHPManager manager;
    Studies studies;
    std::unique_ptr<CVDataStudyInfo> current;
    std::unique_ptr<CVDataStudyInfo> prior;
    std::vector<std::string> messages;
};

std::string TextOf(CWnd& dialog, UINT id)
{
    CString text;
    dialog.GetDlgItemText(static_cast<int>(id), text);
    return Narrow(text);
}

bool Enabled(CWnd& dialog, UINT id)
{
    CWnd* item = dialog.GetDlgItem(static_cast<int>(id));
    // A control that does not exist counts as disabled, so a wrong id fails an expectation of
    // enabled but would satisfy one of disabled.
    return item != nullptr && item->IsWindowEnabled() != FALSE;
}

int Checked(CWnd& dialog, UINT id)
{
    // An undetermined box counts as 0, the same as an unchecked one.
    return dialog.IsDlgButtonChecked(static_cast<int>(id)) == BST_CHECKED ? 1 : 0;
}

// A click as the check box gives it: its state turns, then the parent is told.
void Click(CWnd& dialog, UINT id, bool toggle = true)
{
    // Push buttons have no state to turn, so callers pass toggle as false for Next and the Apply
    // buttons.
    if (toggle)
        dialog.CheckDlgButton(static_cast<int>(id), Checked(dialog, id) != 0 ? BST_UNCHECKED : BST_CHECKED);
    dialog.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0);
}

void Type(CWnd& dialog, UINT id, const wchar_t* text)
{
    dialog.SetDlgItemText(static_cast<int>(id), text);
    // The change notice is sent by hand, so the dialog's handler runs whether or not setting the
    // text raises one itself.
    dialog.SendMessage(WM_COMMAND, MAKEWPARAM(id, EN_CHANGE), 0);
}

TEST(HPSaveDialogName, ThePrefixEndsBeforeTheSecondDash)
{
    // In CT-2-Head-Neck the second dash follows the 2, giving CT-2 and Head-Neck; later dashes
    // stay in the name. With fewer than two dashes the whole text is the prefix and the name is
    // empty.
    struct Case {
        const wchar_t* full;
        const char* prefix;
        const char* name;
    } cases[] = {{L"CT-2-Head-Neck", "CT-2", "Head-Neck"}, {L"CT-2-Head", "CT-2", "Head"}, {L"CT-2", "CT-2", ""},
                 {L"Head", "Head", ""}, {L"", "", ""}};
    for (const Case& c : cases) {
        CString prefix;
        CString name;
        D::SplitName(c.full, prefix, name);
        EXPECT_EQ(Narrow(prefix), c.prefix) << Narrow(c.full);
        EXPECT_EQ(Narrow(name), c.name) << Narrow(c.full);
    }
}

TEST_F(HPSaveDialogTest, TheNameIsCheckedBeforeSaveAndTheChoicesGoToTheCaller)
{
    D dialog;
    // The controls are gone once DoModal returns, so their state is recorded while the dialog is
    // up. Each flag starts at the opposite of what is expected, so a step that never ran fails its
    // check.
    struct Seen {
        std::string prefix, name, caption, title0, title1, title2;
        bool saveAtStart = true, saveAfterCheck = false, saveAfterEdit = true;
        std::vector<std::string> afterEarlySave;
    } seen;
    const INT_PTR result = Run(dialog, [&](D& d) {
        seen.prefix = TextOf(d, D::kPrefix);
        seen.name = TextOf(d, D::kName);
        seen.saveAtStart = Enabled(d, IDOK);
        seen.title0 = TextOf(d, D::kISTitle);
        // Sending the command directly reaches the handler although the Save button is disabled.
        // The handler must refuse by itself, with text 1075 and the dialog still open.
        d.SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        seen.afterEarlySave = messages;
        Type(d, D::kName, L"Head");
        d.SendMessage(WM_COMMAND, MAKEWPARAM(D::kCheckName, BN_CLICKED), 0);
        seen.saveAfterCheck = Enabled(d, IDOK);
        seen.caption = TextOf(d, D::kCheckName);
        Type(d, D::kName, L"Heads");
        seen.saveAfterEdit = Enabled(d, IDOK);
        // The edit to Heads dropped the earlier check. Typing the old name back does not restore
        // it, so the check is run once more before Save.
        Type(d, D::kName, L"Head");
        d.SendMessage(WM_COMMAND, MAKEWPARAM(D::kCheckName, BN_CLICKED), 0);
        Click(d, D::kNext, false);
        seen.title1 = TextOf(d, D::kISTitle);
        Click(d, D::kNext, false);
        seen.title2 = TextOf(d, D::kISTitle);
        // Just this condition is ticked. On Save the body part HEAD is kept, while the request
        // name and AE title come back empty.
        Click(d, D::kBodyPartCheck);
        d.SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    }, true);
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(seen.prefix, "CT-2") << "modality of the first series, two monitors";
    EXPECT_EQ(seen.name, "");
    EXPECT_FALSE(seen.saveAtStart);
    EXPECT_EQ(seen.afterEarlySave, (std::vector<std::string>{Narrow(CVViewerMLSupport::GetString(1075))}));
    EXPECT_TRUE(seen.saveAfterCheck);
    EXPECT_EQ(seen.caption, Narrow(CVViewerMLSupport::GetString(D::kCheckedText)));
    EXPECT_FALSE(seen.saveAfterEdit) << "a changed name must be checked again";
    EXPECT_EQ(seen.title0, Narrow(CVViewerMLSupport::GetString(1260)) + " : 1 AXIAL");
    EXPECT_EQ(seen.title1, "Related exam : 1 AXIAL OLD");
    EXPECT_EQ(seen.title2, "Worklist show");
    EXPECT_EQ(Narrow(dialog.GetHPName()), "CT-2-Head");
    EXPECT_EQ(Narrow(dialog.GetModality()), "CT");
    EXPECT_EQ(Narrow(dialog.GetBodyPart()), "HEAD") << "checked: kept";
    EXPECT_EQ(Narrow(dialog.GetRequestName()), "") << "unchecked: dropped";
    EXPECT_EQ(Narrow(dialog.GetAETitle()), "");
    // Fatal, because the records below are read by index. All four sources count, including the
    // one whose study is not open.
    ASSERT_EQ(dialog.GetImageSetCount(), 4);
    const _HPSAVEISINFO own = dialog.GetImageSetInfo(0);
    EXPECT_EQ(own.UseModality + own.UseHistoricOrder, 0) << "the current study's set";
    EXPECT_EQ(Narrow(own.SeriesDescription), "AXIAL");
    const _HPSAVEISINFO other = dialog.GetImageSetInfo(1);
    EXPECT_EQ(other.UseModality, 1);
    EXPECT_EQ(other.UseHistoricOrder, 1);
    EXPECT_EQ(Narrow(other.StudyDescription), "HEAD OLD");
    const _HPSAVEISINFO worklist = dialog.GetImageSetInfo(2);
    EXPECT_EQ(worklist.StudyListShown, 1);
    EXPECT_EQ(worklist.UseModality + worklist.UseHistoricOrder + worklist.CombineSeries, 0) << "flags all 0";
    EXPECT_EQ(dialog.GetImageSetInfo(3).NoSeries, 1) << "a study that is not open";
    // Valid indexes run from 0 to 3, so the count itself and -1 are the nearest values outside on
    // either side.
    EXPECT_THROW(dialog.GetImageSetInfo(4), CInvalidArgException);
    EXPECT_THROW(dialog.GetImageSetInfo(-1), CInvalidArgException);
}

// The layout names an image set's series by its instance UID, and a set of the whole study by the
// study's UID; a caller may give the series key. Each gives the series' number to match by.
TEST_F(HPSaveDialogTest, TheShownSeriesGivesItsNumberByUIDOrKey)
{
    // A series UID or key gives that series' number. The study's UID or an empty text means the
    // whole study: no number and CombineSeries 1. A text that matches nothing sets NoSeries.
    const struct {
        const wchar_t* seriesKey;
        const char* number;
        int combine;
        int noSeries;
    } cases[] = {
        {L"1.2.3.1.2", "2", 0, 0}, {L"S1", "1", 0, 0},  {L"1.2.3.1", "", 1, 0},
        {L"", "", 1, 0},           {L"9.9", "", 0, 1},
    };
    for (const auto& c : cases) {
        // The same study is passed twice, so it is compared with itself as the current one. The
        // call needs no dialog object and thus no window.
        const _HPSAVEISINFO record = D::MakeImageSetInfo(current.get(), current.get(), c.seriesKey, 0, 0);
        EXPECT_EQ(Narrow(record.SeriesNumber), c.number) << Narrow(c.seriesKey);
        EXPECT_EQ(record.CombineSeries, c.combine) << Narrow(c.seriesKey);
        EXPECT_EQ(record.NoSeries, c.noSeries) << Narrow(c.seriesKey);
    }
}

TEST_F(HPSaveDialogTest, NamesTheChecksRefuseStayOpen)
{
    // The listed protocol carries the full name. Typing Head under the prefix CT-2 makes
    // CT-2-Head, a duplicate, which is refused with text 1063; an empty name gives 1062 and a
    // slash 1070.
    auto listed = std::make_unique<_HPRESPONSEINFO>();
    listed->HPKey = 5;
    listed->Name = L"CT-2-Head";
    listed->UserType = L"SINGLE_USER";
    listed->GroupKey = 3;
    // The manager takes ownership, so listed is null after this line.
    manager.AddHPResInfo(std::move(listed));
    struct Case {
        const wchar_t* typed;
        UINT text;
    } cases[] = {{L"", 1062}, {L"Head", 1063}, {L"He/ad", 1070}};
    for (const Case& c : cases) {
        // The list belongs to the fixture and grows over all dialogs of a test, so it is emptied
        // before each case to compare exactly one message.
        messages.clear();
        D dialog;
        bool saveEnabled = true;
        Run(dialog, [&](D& d) {
            Type(d, D::kName, c.typed);
            d.SendMessage(WM_COMMAND, MAKEWPARAM(D::kCheckName, BN_CLICKED), 0);
            saveEnabled = Enabled(d, IDOK);
        });
        EXPECT_EQ(messages, (std::vector<std::string>{Narrow(CVViewerMLSupport::GetString(c.text))})) << c.text;
        EXPECT_FALSE(saveEnabled) << c.text;
        EXPECT_EQ(dialog.IsNameChecked(), 0);
    }
}

TEST_F(HPSaveDialogTest, SelectorsClearEachOtherAndApplyToAllCopiesTheShownSet)
{
    D dialog;
    struct Seen {
        int sequenceAfterCombine = -1, orderAfterSequence = -1;
    } seen;
    Run(dialog, [&](D& d) {
        // Combine, clicked second, must clear Sequence. Series order and Sequence can stand
        // together, so after the next two clicks both are on, and that is the state the Apply
        // button copies.
        Click(d, D::kSequence);
        Click(d, D::kCombine);
        seen.sequenceAfterCombine = Checked(d, D::kSequence);
        Click(d, D::kSeriesOrder);
        Click(d, D::kSequence);
        seen.orderAfterSequence = Checked(d, D::kSeriesOrder);
        Click(d, D::kApplySeries, false);
        // From the current study's page the study boxes are off: Apply to all studies clears
        // every other study's five flags.
        Click(d, D::kApplyStudies, false);
        // Save needs a checked name, so one is typed and checked although this test is about the
        // selectors.
        Type(d, D::kName, L"Neck");
        d.SendMessage(WM_COMMAND, MAKEWPARAM(D::kCheckName, BN_CLICKED), 0);
        d.SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    }, true);
    EXPECT_EQ(seen.sequenceAfterCombine, 0);
    EXPECT_EQ(seen.orderAfterSequence, 1);
    // The loop covers the current study's set, the prior's and the study list's. Set 3 is left
    // out, since its study is not open.
    for (int i = 0; i < 3; ++i) {
        const _HPSAVEISINFO r = dialog.GetImageSetInfo(i);
        EXPECT_EQ(r.UseSeriesOrder, 1) << i;
        EXPECT_EQ(r.UseSequenceNumber, 1) << i;
        EXPECT_EQ(r.CombineSeries, 0) << i;
        // One sum covers the five study flags; it is 0 when none of them is set.
        EXPECT_EQ(r.UseModality + r.UseHistoricOrder + r.UseBodyPart + r.UseRequestName + r.UseStudyDescription, 0)
            << i;
    }
}

TEST_F(HPSaveDialogTest, AnAETitleIsKeptOnlyWhenTheStationListHoldsIt)
{
    struct Case {
        // The station is listed in lower case and the study says CT_SCANNER. The match ignores
        // case and the study's spelling is kept. With an empty list the title is dropped after one
        // message, yet Save still goes through.
        std::map<int, CString> stations;
        const char* kept;
        size_t messages;
    } cases[] = {{{{4, L"ct_scanner"}}, "CT_SCANNER", 0}, {{}, "", 1}};
    for (const Case& c : cases) {
        // The manager is shared by both cases, so the second relies on the empty map replacing the
        // first list.
        manager.SetAETitles(c.stations);
        messages.clear();
        D dialog;
        Run(dialog, [&](D& d) {
            Click(d, D::kAETitleCheck);
            Type(d, D::kName, L"Head");
            d.SendMessage(WM_COMMAND, MAKEWPARAM(D::kCheckName, BN_CLICKED), 0);
            d.SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        }, true);
        EXPECT_EQ(Narrow(dialog.GetAETitle()), c.kept);
        // Fatal, because the text of the first message is read next when one is expected.
        ASSERT_EQ(messages.size(), c.messages);
        if (c.messages != 0) {
            EXPECT_EQ(messages[0], "The AE title can't be saved because it is not registered in station list.");
        }
    }
}

} // namespace hpsavedialogtest
