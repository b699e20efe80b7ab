// The common file dialog: open or save one file, over Qt's file dialog. Filters use the
// class library's form "Text files (*.txt)|*.txt|All Files (*.*)|*.*||".
#pragma once

#include "ui/Dialog.h"
#include "ui/UiExport.h"

#include <vector>

typedef struct __POSITION* POSITION;
class QComboBox;
class QFileDialog;
class QSpinBox;

constexpr DWORD OFN_READONLY = 0x00000001;
constexpr DWORD OFN_OVERWRITEPROMPT = 0x00000002;
constexpr DWORD OFN_HIDEREADONLY = 0x00000004;
constexpr DWORD OFN_NOCHANGEDIR = 0x00000008;
constexpr DWORD OFN_ALLOWMULTISELECT = 0x00000200;
constexpr DWORD OFN_PATHMUSTEXIST = 0x00000800;
constexpr DWORD OFN_FILEMUSTEXIST = 0x00001000;

// The fields of the dialog's setup record that callers set before DoModal.
struct OPENFILENAMEW {
    DWORD Flags = 0;
    LPCWSTR lpstrInitialDir = nullptr;
    LPCWSTR lpstrTitle = nullptr;
    DWORD nFilterIndex = 1;  // 1-based, as the caller's filter pairs are counted
};
using OPENFILENAME = OPENFILENAMEW;

// Answers for file dialogs where nobody can answer them (tests): the hook gets the dialog
// and sets the chosen path with SetPathName; it returns IDOK or IDCANCEL. Without a hook,
// a dialog on the offscreen platform is cancelled.
class CFileDialog;
using FileDialogHook = int (*)(CFileDialog& dialog, void* user);
PLATFORM_UI_EXPORT void SetFileDialogHook(FileDialogHook hook, void* user);

class PLATFORM_UI_EXPORT CFileDialog : public CDialog {
public:
    explicit CFileDialog(BOOL openFileDialog, LPCWSTR defaultExt = nullptr, LPCWSTR fileName = nullptr,
                         DWORD flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, LPCWSTR filter = nullptr,
                         CWnd* parent = nullptr, DWORD size = 0, BOOL vistaStyle = TRUE);

    // IDOK with the chosen path, IDCANCEL when the user cancels.
    INT_PTR DoModal() override;

    CString GetPathName() const { return m_path; }
    CString GetFileName() const;
    CString GetFileExt() const;
    CString GetFileTitle() const;
    CString GetFolderPath() const;
    void SetPathName(const CString& path)
    {
        m_path = path;
        m_paths.assign(1, path);
    }
    // Every chosen path, in the dialog's order: several with OFN_ALLOWMULTISELECT.
    void SetPathNames(const std::vector<CString>& paths);
    POSITION GetStartPosition() const;
    // The path at the position; the position moves on, to null after the last.
    CString GetNextPathName(POSITION& position) const;

    // A labelled drop-down list shown under the file name (a quality or codec choice); its
    // index among the choices. GetChoice is the entry picked, or the preselected one.
    int AddChoice(const CString& label, const std::vector<CString>& entries, int selected);
    int GetChoiceCount() const { return static_cast<int>(m_choices.size()); }
    int GetChoice(int choice) const;
    // For hooks: picks an entry as the user would; FALSE for no such choice or entry.
    BOOL SetChoice(int choice, int entry);

    // A labelled whole-number field with its unit after it (a bit rate in kbps), shown under the
    // choices; its index among the numbers. Text that is no number in [minimum, maximum] is
    // refused: the field keeps its last good value.
    int AddNumber(const CString& label, const CString& unit, int value, int minimum, int maximum);
    int GetNumberCount() const { return static_cast<int>(m_numbers.size()); }
    int GetNumber(int number) const;
    // For hooks: types the text into the field as the user would; FALSE when refused.
    BOOL SetNumberText(int number, const CString& text);
    void EnableNumber(int number, BOOL enable);
    BOOL IsNumberEnabled(int number) const;

    BOOL IsOpenDialog() const { return m_open; }
    // Without its wildcard: "csv" also when the caller gave "*.csv".
    const CString& GetDefaultExt() const { return m_defaultExt; }
    // Where the dialog opens: the initial folder, else the given name's folder, else (to save)
    // the user's data folder, never the program's.
    CString GetStartFolder() const;
    // A chosen name without any extension gets the chosen filter's ("csv" of "*.csv").
    static CString WithExtension(const CString& path, const CString& extension);
    // The filter as given, and as Qt's name filters ("desc (pattern)" joined by ";;").
    const CString& GetFilter() const { return m_filter; }
    CString GetQtFilter() const;

    OPENFILENAME m_ofn;

protected:
    // After the user (or a hook) picks another entry of a choice, also while the dialog is open.
    virtual void OnChoiceChange(int /*choice*/) {}

private:
    struct Choice {
        CString label;
        std::vector<CString> entries;
        int selected = 0;
    };
    struct Number {
        CString label;
        CString unit;
        int value = 0;
        int minimum = 0;
        int maximum = 0;
        bool enabled = true;
    };
    std::vector<QComboBox*> AddChoiceBoxes(QFileDialog& dialog) const;
    std::vector<QSpinBox*> AddNumberBoxes(QFileDialog& dialog) const;

    std::vector<Number> m_numbers;

    BOOL m_open;
    std::vector<Choice> m_choices;
    CString m_defaultExt;
    CString m_path;
    std::vector<CString> m_paths;
    CString m_filter;
};
