// Runs with debug output name the captions their controls cut, and a multi-line button breaks
// its caption into lines at its width. In a process of its own: debug output is read once.
#include "ui/Dialog.h"
#include "ui/DialogTemplate.h"
#include "ui/WinApp.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QSpinBox>
#include <QWidget>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

// The ids fall in two groups: kCutLabel, kCutCheck, kCutButton and kShortWrapped belong to
// controls too small for their captions, while kWholeLabel, kWrapped and kOwnerDrawn must not be
// reported.
constexpr int kCutLabel = 3201, kWholeLabel = 3202, kCutCheck = 3203, kWrapped = 3204, kShortWrapped = 3205,
              kCutButton = 3206, kOwnerDrawn = 3207;
constexpr wchar_t kLong[] = L"Always confirm before closing exams, or they close without saving";

CDialogTemplate CaptionsTemplate()
{
    CDialogTemplate t(L"Captions", DS_MODALFRAME | WS_POPUP | WS_CAPTION, 0, 0, 240, 160);
    // kWrapped and kShortWrapped share caption, width and style and differ in height alone, 30
    // against 10 dialog units, so the second one can only be cut by its height. The owner-drawn
    // button is far too narrow as well, yet stays unreported because its owner paints the text.
    t.Control(L"A caption far wider than its label", kCutLabel, L"STATIC", SS_LEFTNOWORDWRAP, 7, 7, 40, 10)
        .LText(L"Whole", kWholeLabel, 7, 20, 60, 10)
        .AutoCheckBox(L"Threshold Range", kCutCheck, 7, 33, 30, 10)
        .AutoCheckBox(kLong, kWrapped, 7, 46, 120, 30, BS_MULTILINE)
        .AutoCheckBox(kLong, kShortWrapped, 7, 80, 120, 10, BS_MULTILINE)
        .PushButton(L"Apply to all studies", kCutButton, 7, 95, 30, 14)
        .PushButton(L"A caption its owner draws", kOwnerDrawn, 7, 112, 20, 14, BS_OWNERDRAW);
    return t;
}

// Every control painted now, and what the paints queued run.
void PaintAll(CDialog& dialog)
{
    for (CWnd* child = dialog.GetWindow(GW_CHILD); child != nullptr; child = child->GetWindow(GW_HWNDNEXT))
        child->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    // Work queued by a paint may itself queue more, so a single pass could leave a report
    // unwritten.
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
}

TEST(CaptionFit, CutCaptionsAreNamedWithTheirWindowAndWholeOnesAreNot)
{
    CDialog dialog;
    const CDialogTemplate t = CaptionsTemplate();
    ASSERT_TRUE(dialog.CreateIndirect(&t, nullptr));
    // The capture starts before the dialog is shown, so that a report made by the very first paint
    // is caught too.
    testing::internal::CaptureStderr();
    dialog.ShowWindow(SW_SHOW);
    PaintAll(dialog);
    // The second round gives a repeated report the chance to appear; without it the check for a
    // single naming below would prove little.
    PaintAll(dialog);
    const std::string told = testing::internal::GetCapturedStderr();
    const auto named = [&told](const std::string& caption) {
        return told.find("Caption cut: \"" + caption + "\" in \"Captions\"") != std::string::npos;
    };
    EXPECT_TRUE(named("A caption far wider than its label")) << told;
    EXPECT_TRUE(named("Threshold Range")) << told;
    EXPECT_TRUE(named("Apply to all studies")) << told;
    EXPECT_NE(told.find("of height"), std::string::npos) << "the one-line-high multi-line box\n" << told;
    EXPECT_FALSE(named("Whole")) << told;
    EXPECT_FALSE(named("A caption its owner draws")) << told;
    // Named once however often it is painted.
    const std::string first = "Caption cut: \"Threshold Range\"";
    // The first and the last occurrence at the same place mean exactly one. Two misses would
    // compare equal as well, which is why the check above that the caption was named at all is
    // needed.
    EXPECT_EQ(told.find(first), told.rfind(first)) << told;
    dialog.DestroyWindow();
}

TEST(CaptionFit, AMultiLineBoxBreaksItsCaptionAtItsWidthAndKeepsItWhole)
{
    CDialog dialog;
    const CDialogTemplate t = CaptionsTemplate();
    ASSERT_TRUE(dialog.CreateIndirect(&t, nullptr));
    dialog.ShowWindow(SW_SHOW);
    CString text;
    dialog.GetDlgItem(kWrapped)->GetWindowText(text);
    EXPECT_EQ(std::wstring(text.GetString()), std::wstring(kLong));
    CRect place;
    dialog.GetDlgItem(kWrapped)->GetWindowRect(&place);
    // The Qt widget behind the control is looked up by the screen point at its centre, so the
    // dialog must be on screen by now.
    const auto* box =
        qobject_cast<const QAbstractButton*>(QApplication::widgetAt(place.CenterPoint().x, place.CenterPoint().y));
    ASSERT_NE(box, nullptr);
    const QString drawn = box->text();
    EXPECT_TRUE(drawn.contains(u'\n')) << drawn.toStdString();
    // Turning each line break back into a space must give the caption again: breaks replace
    // spaces, and no word is split, lost or doubled.
    EXPECT_EQ(QString(drawn).replace(u'\n', u' ').toStdWString(), std::wstring(kLong));
    for (const QString& line : drawn.split(u'\n'))
        EXPECT_LT(box->fontMetrics().horizontalAdvance(line), box->width()) << line.toStdString();
    dialog.GetDlgItem(kWrapped)->SetWindowText(L"Short");
    dialog.GetDlgItem(kWrapped)->GetWindowText(text);
    EXPECT_EQ(std::wstring(text.GetString()), L"Short");
    dialog.DestroyWindow();
}

// Qt's own dialogs (the colour dialog's "&Green:") give a label a buddy, and the label draws its
// "&" as the underline of the letter after it: the "&" takes no room.
TEST(CaptionFit, ALabelsMnemonicTakesNoRoomOfItsOwn)
{
    CDialog dialog;
    const CDialogTemplate t = CaptionsTemplate();
    // This dialog is never shown; it is created before the first QWidget, which Qt allows only
    // once a QApplication exists.
    ASSERT_TRUE(dialog.CreateIndirect(&t, nullptr));
    QWidget window;
    window.setWindowTitle(QStringLiteral("Qt labels"));
    auto* whole = new QLabel(QStringLiteral("&Green:"), &window);
    whole->setBuddy(new QSpinBox(&window));
    // Just enough room for the text without its "&". If the "&" were measured too, this label
    // would be reported as cut and the test would fail.
    const int width = whole->fontMetrics().horizontalAdvance(QStringLiteral("Green:")) + 1;
    whole->setGeometry(0, 0, width, whole->sizeHint().height());
    auto* cut = new QLabel(QStringLiteral("&Far too long for it"), &window);
    cut->setBuddy(new QSpinBox(&window));
    cut->setGeometry(0, 40, width, cut->sizeHint().height());
    testing::internal::CaptureStderr();
    window.show();
    for (int i = 0; i < 3; ++i) {
        window.repaint();
        QApplication::processEvents();
    }
    const std::string told = testing::internal::GetCapturedStderr();
    EXPECT_EQ(told.find("Caption cut: \"Green:\""), std::string::npos) << told;
    EXPECT_NE(told.find("Caption cut: \"Far too long for it\" in \"Qt labels\""), std::string::npos) << told;
    dialog.DestroyWindow();
}

} // namespace

int main(int argc, char** argv)
{
    // This has to come before the tests run, since a value set after the first read would have no
    // effect.
    setenv("PELIDOR_DEBUG_OUTPUT", "1", 1);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
