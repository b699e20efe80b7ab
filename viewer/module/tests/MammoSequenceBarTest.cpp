// The mammography sequence bar: its buttons and list at zoom 100, the list of the manager's
// sequences with "Config..." last and the default selected, a chosen sequence made the default,
// and a long name cut from its end.
#include "Wendril/EXComboBox.h"
#include "Ylvane/XButtonBmp.h"
#include "ui/User.h"
#include "ui/WinMessages.h"
#include "ui/WinStyles.h"
#include "viewer/layout/VMammoHPSeqManager.h"
#include "viewer/module/VWndMammoHPSeq.h"

#include <gtest/gtest.h>

namespace mammosequencebartest {

CRect Place(CWnd* child, CWnd* parent)
{
    CRect rect;
    child->GetWindowRect(&rect);
    parent->ScreenToClient(&rect);
    return rect;
}

} // namespace mammosequencebartest

TEST(MammoSequenceBar, ButtonsAndListStandWhereTheZoomPutsThemAndTheListOffersTheSequences)
{
    using mammosequencebartest::Place;
    CVMammoHPSeqManager sequences;
    for (const wchar_t* name : {L"Screening", L"Diagnostic"}) {
        _MAMMO_HPSEQ_LIST record;
        record.name = name;
        sequences.SetSequence(sequences.GetSequenceCount(), record);
    }
    sequences.SetDefaultSequence(1, 0);
    CVWndMammoHPSeq::SetSequenceManagerForTest(&sequences);
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), L"host", WS_POPUP, 0, 0, 400, 100, nullptr, nullptr));
    CVWndMammoHPSeq bar(1, 100);
    ASSERT_TRUE(bar.CreateSequence(&parent, 1114));
    bar.MoveWindow(0, 0, 200, 30, TRUE);
    EXPECT_EQ(Place(bar.GetButton(CVWndMammoHPSeq::kPreviousStep), &bar), CRect(1, 1, 25, 29));
    EXPECT_EQ(Place(bar.GetButton(CVWndMammoHPSeq::kNextStep), &bar), CRect(175, 1, 199, 29));
    EXPECT_EQ(Place(bar.GetList(), &bar).left, 26);
    EXPECT_EQ(Place(bar.GetList(), &bar).Width(), 150);
    CEXComboBox* list = bar.GetList();
    ASSERT_EQ(list->GetCount(), 3);
    CString last;
    list->GetLBText(2, last);
    EXPECT_EQ(last, CString(L"Config..."));
    EXPECT_EQ(list->GetCurSel(), 1);
    EXPECT_EQ(bar.GetLastApplied(), 1);
    bar.OnChoose(0);
    EXPECT_EQ(sequences.GetDefaultSequenceIndex(), 0);
    EXPECT_EQ(bar.GetLastApplied(), 0);
    bar.OnChoose(7);
    EXPECT_EQ(sequences.GetDefaultSequenceIndex(), 0);
    // Without sequences the list holds "Config..." alone and nothing is chosen.
    CVMammoHPSeqManager none;
    CVWndMammoHPSeq::SetSequenceManagerForTest(&none);
    bar.RefreshSequences();
    EXPECT_EQ(list->GetCount(), 1);
    EXPECT_EQ(list->GetCurSel(), -1);
    EXPECT_EQ(CVWndMammoHPSeq::ButtonSide(119), 24);
    EXPECT_EQ(CVWndMammoHPSeq::ButtonSide(159), 29);
    EXPECT_EQ(CVWndMammoHPSeq::ButtonSide(160), 38);
    const auto tenEach = [](const CString& text) { return 10 * text.GetLength(); };
    EXPECT_EQ(CVWndMammoHPSeq::FitText(L"Diagnostic views", 95, tenEach), CString(L"Diagnosti"));
    EXPECT_EQ(CVWndMammoHPSeq::FitText(L"Short", 95, tenEach), CString(L"Short"));
    CVWndMammoHPSeq::SetSequenceManagerForTest(nullptr);
    bar.DestroyWindow();
    parent.DestroyWindow();
}
