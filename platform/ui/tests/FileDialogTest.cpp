// The file dialog: filters in the class library's form become Qt's name filters, paths split
// into their parts, and where nobody can answer the dialog is cancelled or the test's hook
// answers it.
#include "base/PrivateFolder.h"
#include "ui/FileDialog.h"

#include <gtest/gtest.h>

#include <vector>

TEST(FileDialogTest, FiltersBecomeQtNameFilters)
{
    struct FilterCase {
        const wchar_t* filter;
        const wchar_t* qt;
    };
    // Labels and patterns alternate between bars, and an extra bar ends the list.
    // "Pictures|*.bmp;*.jpg||" gains its patterns in brackets with a space for the semicolon,
    // while a label that already shows its pattern stays as it is. Pairs are joined by ";;", and a
    // label without a pattern gives nothing.
    const FilterCase cases[] = {
        {L"rtf-files (*.rtf)|*.rtf|All Files (*.*)|*.*||", L"rtf-files (*.rtf);;All Files (*.*)"},
        {L"Pictures|*.bmp;*.jpg||", L"Pictures (*.bmp *.jpg)"},
        {L"", L""},
        {L"Dangling|", L""},
    };
    for (const FilterCase& item : cases) {
        CFileDialog dialog(TRUE, L"rtf", nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, item.filter);
        EXPECT_EQ(dialog.GetQtFilter(), CString(item.qt)) << CString(item.filter).GetString();
    }
    // With just the first argument given, the defaults apply: no filter, and flags that hide the
    // read-only box and ask before overwriting.
    CFileDialog none(FALSE);
    EXPECT_EQ(none.GetQtFilter(), CString());
    EXPECT_FALSE(none.IsOpenDialog());
    EXPECT_EQ(none.m_ofn.Flags, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT);
}

TEST(FileDialogTest, NobodyToAnswerCancels)
{
    // This result depends on no hook being set, so a test that sets one has to clear it again.
    CFileDialog dialog(TRUE, L"txt", L"/tmp/start.txt");
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(dialog.GetPathName(), CString(L"/tmp/start.txt"));
}

TEST(FileDialogTest, HookAnswersAndThePathSplits)
{
    struct Seen {
        // Neither TRUE nor FALSE, so a hook that never ran fails the later check for FALSE.
        BOOL open = -1;
        CString ext;
    } seen;
    // The lambda captures nothing, so what it sees travels through the user pointer. That pointer
    // leads to a local of this test, which is why the hook must be cleared before the test ends.
    SetFileDialogHook(
        [](CFileDialog& dialog, void* user) {
            auto* s = static_cast<Seen*>(user);
            s->open = dialog.IsOpenDialog();
            s->ext = dialog.GetDefaultExt();
            dialog.SetPathName(L"/media/cd/reports/template.v2.rtf");
            // The hook's return value becomes the result of DoModal.
            return IDOK;
        },
        &seen);
    CFileDialog dialog(FALSE, L"rtf");
    EXPECT_EQ(dialog.DoModal(), IDOK);
    SetFileDialogHook(nullptr, nullptr);
    EXPECT_EQ(seen.open, FALSE);
    EXPECT_EQ(seen.ext, CString(L"rtf"));
    EXPECT_EQ(dialog.GetPathName(), CString(L"/media/cd/reports/template.v2.rtf"));
    EXPECT_EQ(dialog.GetFileName(), CString(L"template.v2.rtf"));
    EXPECT_EQ(dialog.GetFileExt(), CString(L"rtf"));
    // Only the last dot splits the name: "template.v2.rtf" gives the title "template.v2" and the
    // extension "rtf".
    EXPECT_EQ(dialog.GetFileTitle(), CString(L"template.v2"));
    EXPECT_EQ(dialog.GetFolderPath(), CString(L"/media/cd/reports"));
}

TEST(FileDialogTest, SeveralChosenPathsWalkInOrder)
{
    SetFileDialogHook(
        [](CFileDialog& dialog, void*) {
            // The paths are out of alphabetical order and two share a file name, so sorting them
            // or merging them by name would show.
            dialog.SetPathNames({CString(L"/r/b.mwf"), CString(L"/r/a.mwf"), CString(L"/s/a.mwf")});
            return IDOK;
        },
        nullptr);
    CFileDialog dialog(TRUE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_ALLOWMULTISELECT, L"*.mwf|*.mwf|");
    EXPECT_EQ(dialog.DoModal(), IDOK);
    SetFileDialogHook(nullptr, nullptr);
    std::vector<CString> walked;
    // GetNextPathName moves the position on itself and sets it to null after the last path, so the
    // loop needs no step of its own.
    for (POSITION at = dialog.GetStartPosition(); at != nullptr;)
        walked.push_back(dialog.GetNextPathName(at));
    EXPECT_EQ(walked, (std::vector<CString>{L"/r/b.mwf", L"/r/a.mwf", L"/s/a.mwf"}));
    EXPECT_EQ(dialog.GetPathName(), CString(L"/r/b.mwf"));
    // A single path is one step; nothing chosen is none.
    CFileDialog one(TRUE, nullptr, L"/r/c.mwf");
    POSITION at = one.GetStartPosition();
    EXPECT_EQ(one.GetNextPathName(at), CString(L"/r/c.mwf"));
    EXPECT_EQ(at, nullptr);
    EXPECT_EQ(CFileDialog(TRUE).GetStartPosition(), nullptr);
}

namespace filedialognumbertest {

// Counts the picks it is told of, as a panel that follows its choices would.
class CountingDialog : public CFileDialog {
public:
    CountingDialog() : CFileDialog(FALSE) {}
    std::vector<int> changes;

protected:
    // Records the index of the choice list, not of the item picked in it.
    void OnChoiceChange(int choice) override { changes.push_back(choice); }
};

} // namespace filedialognumbertest

TEST(FileDialogTest, NumberFieldsKeepTheirLastGoodValueAndPicksAreTold)
{
    filedialognumbertest::CountingDialog dialog;
    // AddNumber returns the index of the new field. The start value 50 is brought into the range 1
    // to 10 and kept as 10.
    EXPECT_EQ(dialog.AddNumber(L"Rate", L"kbps", 50, 1, 10), 0) << "a start outside the range is clamped";
    EXPECT_EQ(dialog.GetNumber(0), 10);
    // Limits given the wrong way round are swapped: 9 and 0 act as 0 to 9, so 5 stays, 10 is
    // refused and 0 is accepted.
    EXPECT_EQ(dialog.AddNumber(L"Swapped", L"", 5, 9, 0), 1);
    EXPECT_EQ(dialog.GetNumber(1), 5);
    EXPECT_FALSE(dialog.SetNumberText(1, L"10"));
    EXPECT_TRUE(dialog.SetNumberText(1, L"0"));
    EXPECT_EQ(dialog.GetNumberCount(), 2);
    // An index outside the fields is harmless: reading gives 0, and writing reports failure.
    EXPECT_EQ(dialog.GetNumber(2), 0);
    EXPECT_FALSE(dialog.SetNumberText(2, L"1"));
    EXPECT_FALSE(dialog.SetNumberText(-1, L"1"));
    EXPECT_FALSE(dialog.IsNumberEnabled(2));
    dialog.EnableNumber(0, FALSE);
    EXPECT_FALSE(dialog.SetNumberText(0, L"3"));
    dialog.EnableNumber(0, TRUE);
    EXPECT_TRUE(dialog.SetNumberText(0, L"+3"));
    EXPECT_EQ(dialog.GetNumber(0), 3);

    // Choice lists are counted apart from number fields, so the first one gets index 0 although
    // two number fields exist.
    ASSERT_EQ(dialog.AddChoice(L"Codec", {L"a", L"b"}, 0), 0);
    // Picking the item already chosen succeeds without a call to OnChoiceChange, and an index past
    // the list fails without one. Of the three picks, only the move from item 0 to item 1 is
    // recorded.
    EXPECT_TRUE(dialog.SetChoice(0, 0));
    EXPECT_TRUE(dialog.SetChoice(0, 1));
    EXPECT_FALSE(dialog.SetChoice(0, 2));
    EXPECT_EQ(dialog.changes, std::vector<int>{0}) << "told of real changes only";
}

// A save dialog never starts beside the program: the caller's folder, else the user's data
// folder; an extension given with its wildcard still gives a bare name the plain extension.
TEST(FileDialogTest, SaveDialogsStartInTheUsersFolderAndExtendBareNames)
{
    struct StartCase {
        BOOL open;
        const wchar_t* name;
        const wchar_t* initial;
        CString expected;
    };
    // An initial folder is returned exactly as given, trailing slash included. Otherwise a folder
    // in the name is used, and a save dialog without either falls back to the user's data folder.
    // An open dialog gets an empty start folder instead.
    const StartCase starts[] = {
        {FALSE, L"Intensity_graph_export.csv", nullptr, UserDataFolder()},
        {FALSE, L"*.csv", nullptr, UserDataFolder()},
        {FALSE, nullptr, nullptr, UserDataFolder()},
        {FALSE, L"/media/cd/exports/roi.csv", nullptr, L"/media/cd/exports"},
        {FALSE, L"roi.csv", L"/srv/results/", L"/srv/results/"},
        {TRUE, L"*.xml", nullptr, CString()},
    };
    // If the data folder were empty, the first three rows could not tell the fallback from no
    // folder at all.
    ASSERT_FALSE(UserDataFolder().IsEmpty());
    for (const StartCase& item : starts) {
        CFileDialog dialog(item.open, L"csv", item.name, OFN_HIDEREADONLY, L"CSV (*.csv)|*.csv||");
        dialog.m_ofn.lpstrInitialDir = item.initial;
        EXPECT_EQ(dialog.GetStartFolder(), item.expected) << (item.name != nullptr ? item.name : L"(none)");
    }
    for (const wchar_t* extension : {L"*.csv", L".csv", L"csv"})
        EXPECT_EQ(CFileDialog(FALSE, extension).GetDefaultExt(), CString(L"csv")) << extension;
    // A wildcard extension names no real one, so there is nothing to add to a bare name.
    EXPECT_EQ(CFileDialog(FALSE, L"*.*").GetDefaultExt(), CString());
    // Only a dot in the file name counts as an extension: "/home/u.d/tic" still gets ".csv"
    // because its dot belongs to the folder. A path ending in a slash has no file name to extend.
    const std::pair<const wchar_t*, const wchar_t*> named[] = {
        {L"/home/u/tic-enh", L"/home/u/tic-enh.csv"},
        {L"/home/u/tic-enh.txt", L"/home/u/tic-enh.txt"},
        {L"/home/u.d/tic", L"/home/u.d/tic.csv"},
        {L"/home/u/", L"/home/u/"},
    };
    for (const auto& [chosen, kept] : named)
        EXPECT_EQ(CFileDialog::WithExtension(chosen, L"csv"), CString(kept)) << chosen;
    EXPECT_EQ(CFileDialog::WithExtension(L"/home/u/tic", CString()), CString(L"/home/u/tic"));
}
