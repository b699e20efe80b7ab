/*
 * Shows the open or save dialog and keeps its answer as a list of paths. The caller constructs the
 * object, sets m_ofn and adds choices and numbers, then calls DoModal, which lets an installed
 * hook answer or runs a QFileDialog. The added fields appear as extra rows of that dialog, and
 * their state lives in m_choices and m_numbers, addressed by the index that AddChoice or AddNumber
 * returned. Accepted paths go through SetPathNames, which the name and position getters then read.
 */
#include "ui/FileDialog.h"

#include "base/PrivateFolder.h"
#include "ui/detail/Application.h"

#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QSpinBox>
#include <QGuiApplication>
#include <QStringList>

#include <algorithm>
#include <cstdint>
#include <mutex>

namespace filedialog_detail {

// The process-wide hook; the mutex guards the function and its user pointer as a pair, so that
// neither is read with the other's older value.
struct Hook {
    std::mutex mutex;
    FileDialogHook hook = nullptr;
    void* user = nullptr;
};

Hook& TheHook()
{
    static Hook h;
    return h;
}

QString ToQt(const CString& text)
{
    return QString::fromWCharArray(text.GetString(), text.GetLength());
}

CString FromQt(const QString& text)
{
    return CString(text.toStdWString());
}

// The "desc|pattern|" pairs of the class library's filter.
QStringList FilterPairs(const CString& filter)
{
    // The closing bars leave empty parts at the end: "CSV|*.csv||" splits into four and is cut to
    // "CSV" and "*.csv".
    QStringList parts = ToQt(filter).split(QLatin1Char('|'));
    while (!parts.isEmpty() && parts.last().isEmpty())
        parts.removeLast();
    return parts;
}

// The extension a caller gives, as the class library's dialog takes it: "csv" from "*.csv" or
// ".csv" too, so that a bare name gets ".csv" and never ".*.csv".
CString BareExtension(LPCWSTR extension)
{
    CString bare(extension);
    // TrimLeft drops leading characters of the set, not the text "*.", so "*.*" becomes empty. A
    // wildcard further in, as in "c*", gives no extension at all.
    bare.TrimLeft(L"*.");
    return bare.FindOneOf(L"*?") >= 0 ? CString() : bare;
}

// A name of wildcards only filters what the dialog lists: it is no name to offer.
bool IsPattern(const CString& name)
{
    const int slash = name.ReverseFind(L'/');
    return name.Mid(slash + 1).FindOneOf(L"*?") >= 0;
}

// The extension of a filter's first pattern, "csv" of "*.csv;*.txt"; empty for "*.*" and the like.
QString PatternExtension(const QString& filter)
{
    // Expects one filter as GetQtFilter writes it, patterns parted by blanks. "CSV (*.csv *.txt)"
    // is cut to "*.csv *.txt", then to "*.csv", then to "csv"; "*.*" leaves "*" and so gives
    // nothing.
    const int open = filter.lastIndexOf(QLatin1Char('('));
    const QString patterns = open >= 0 ? filter.mid(open + 1).chopped(1) : filter;
    const QString first = patterns.section(QLatin1Char(' '), 0, 0).trimmed();
    if (!first.startsWith(QLatin1String("*.")))
        return QString();
    const QString extension = first.mid(2);
    return extension.contains(QLatin1Char('*')) || extension.contains(QLatin1Char('?')) ? QString() : extension;
}

} // namespace filedialog_detail

void SetFileDialogHook(FileDialogHook hook, void* user)
{
    auto& h = filedialog_detail::TheHook();
    std::lock_guard lock(h.mutex);
    h.hook = hook;
    h.user = user;
}

CFileDialog::CFileDialog(BOOL openFileDialog, LPCWSTR defaultExt, LPCWSTR fileName, DWORD flags, LPCWSTR filter,
                         CWnd* parent, DWORD, BOOL)
    : m_open(openFileDialog), m_defaultExt(filedialog_detail::BareExtension(defaultExt)), m_path(fileName),
      m_filter(filter)
{
    // The proposed name is also the first path, so the getters and GetStartPosition work before
    // DoModal has run.
    if (!m_path.IsEmpty())
        m_paths.assign(1, m_path);
    m_ofn.Flags = flags;
    m_pParentWnd = parent;
}

CString CFileDialog::GetQtFilter() const
{
    const QStringList parts = filedialog_detail::FilterPairs(m_filter);
    QStringList filters;
    // Takes description and patterns two at a time; a last description without patterns is
    // dropped. "CSV files (*.csv)|*.csv;*.txt|All|*.*||" becomes "CSV files (*.csv *.txt);;All
    // (*.*)".
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts[i + 1];
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        const QString& description = parts[i];
        // Qt reads the patterns from the parentheses that end a filter.
        filters << (description.endsWith(QLatin1Char(')')) && description.contains(QLatin1Char('('))
                        ? description.left(description.lastIndexOf(QLatin1Char('('))) + "(" + patterns + ")"
                        : description + " (" + patterns + ")");
    }
    return filedialog_detail::FromQt(filters.join(QStringLiteral(";;")));
}

INT_PTR CFileDialog::DoModal()
{
    {
        auto& h = filedialog_detail::TheHook();
        std::unique_lock lock(h.mutex);
        if (FileDialogHook hook = h.hook) {
            void* user = h.user;
            // The lock is given up before the call because the mutex is not recursive: a hook that
            // calls SetFileDialogHook or opens another dialog would otherwise block itself.
            lock.unlock();
            return hook(*this, user);
        }
    }
    ui::detail::EnsureApplication();
    const QString platform = QGuiApplication::platformName();
    // These platforms show no window, so nobody could end the dialog and exec would wait on.
    if (platform == QLatin1String("offscreen") || platform == QLatin1String("minimal"))
        return IDCANCEL;
    QFileDialog dialog;
    // Qt's own dialog has the grid layout to which AddChoiceBoxes and AddNumberBoxes add rows; a
    // native dialog would not show them.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(m_open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    // Multiple selection applies to opening only, and below it takes precedence over
    // OFN_FILEMUSTEXIST.
    const bool several = m_open && (m_ofn.Flags & OFN_ALLOWMULTISELECT) != 0;
    dialog.setFileMode(several ? QFileDialog::ExistingFiles
                       : m_open ? ((m_ofn.Flags & OFN_FILEMUSTEXIST) ? QFileDialog::ExistingFile : QFileDialog::AnyFile)
                                : QFileDialog::AnyFile);
    if (!m_open && !(m_ofn.Flags & OFN_OVERWRITEPROMPT))
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
    if (!m_defaultExt.IsEmpty())
        dialog.setDefaultSuffix(filedialog_detail::ToQt(m_defaultExt));
    dialog.setWindowTitle(m_ofn.lpstrTitle != nullptr ? QString::fromWCharArray(m_ofn.lpstrTitle)
                          : m_open                  ? QStringLiteral("Open")
                                                    : QStringLiteral("Save As"));
    const CString start = GetStartFolder();
    if (!start.IsEmpty())
        dialog.setDirectory(filedialog_detail::ToQt(start));
    const QStringList filters = filedialog_detail::ToQt(GetQtFilter()).split(QStringLiteral(";;"), Qt::SkipEmptyParts);
    if (!filters.isEmpty()) {
        dialog.setNameFilters(filters);
        // nFilterIndex counts from 1: 2 selects filters[1], while 0 or a number past the end
        // selects the first filter.
        const int index = static_cast<int>(m_ofn.nFilterIndex) - 1;
        dialog.selectNameFilter(filters.value(index >= 0 && index < filters.size() ? index : 0));
    }
    if (!m_path.IsEmpty() && !filedialog_detail::IsPattern(m_path))
        dialog.selectFile(filedialog_detail::ToQt(m_path));
    // The dialog takes the mouse as a disabled owner would give it up: a hovered button that kept
    // its capture would swallow the first click after the dialog.
    if (::GetCapture()) ::ReleaseCapture();
    const std::vector<QComboBox*> boxes = AddChoiceBoxes(dialog);
    const std::vector<QSpinBox*> fields = AddNumberBoxes(dialog);
    // A pick may enable or disable a field at once, as the panel's owner decides.
    for (size_t i = 0; i < boxes.size(); ++i)
        QObject::connect(boxes[i], &QComboBox::currentIndexChanged, &dialog, [this, i, &fields](int entry) {
            // The boxes stand in the order of m_choices, so i names the choice too. SetChoice runs
            // OnChoiceChange before it returns, so EnableNumber calls made there are already in
            // m_numbers when the loop copies the flags to the spin boxes.
            if (!SetChoice(static_cast<int>(i), entry))
                return;
            for (size_t f = 0; f < fields.size(); ++f)
                fields[f]->setEnabled(m_numbers[f].enabled);
        });
    // On cancel the paths and numbers stay as they were, but picks already stored by SetChoice
    // remain.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return IDCANCEL;
    // The spin box takes digits within the range only; a cleared field falls back to its last value.
    for (size_t i = 0; i < fields.size(); ++i)
        m_numbers[i].value = fields[i]->value();
    std::vector<CString> chosen;
    for (const QString& file : dialog.selectedFiles())
        chosen.push_back(filedialog_detail::FromQt(file));
    // The dialog has already added the default extension to a bare name, so the filter's extension
    // matters when there was no default: "report" under "Text (*.txt)" becomes "report.txt".
    if (!m_open && chosen.size() == 1)
        chosen[0] = WithExtension(chosen[0], filedialog_detail::FromQt(
                                                 filedialog_detail::PatternExtension(dialog.selectedNameFilter())));
    SetPathNames(chosen);
    return IDOK;
}

// The order decides: the caller's initial folder, then the folder in the proposed name, then the
// user data folder for a save. An empty answer for an open leaves the folder to the dialog.
CString CFileDialog::GetStartFolder() const
{
    if (m_ofn.lpstrInitialDir != nullptr && *m_ofn.lpstrInitialDir != L'\0')
        return m_ofn.lpstrInitialDir;
    // A name with a folder of its own starts there.
    if (m_path.Find(L'/') >= 0)
        return GetFolderPath();
    return m_open ? CString() : UserDataFolder();
}

CString CFileDialog::WithExtension(const CString& path, const CString& extension)
{
    const int slash = path.ReverseFind(L'/');
    // A dot anywhere in the name counts as an extension, so "run.1" stays as it is; dots in folder
    // names do not count. A path that ends in a slash has no name to extend.
    if (extension.IsEmpty() || path.Mid(slash + 1).IsEmpty() || path.Mid(slash + 1).Find(L'.') >= 0)
        return path;
    return path + L"." + extension;
}

// Returns one box for each choice, in the same order, or none when the dialog has no grid layout.
// The dialog owns the boxes, so the pointers last only as long as it does.
std::vector<QComboBox*> CFileDialog::AddChoiceBoxes(QFileDialog& dialog) const
{
    std::vector<QComboBox*> boxes;
    auto* grid = qobject_cast<QGridLayout*>(dialog.layout());
    if (grid == nullptr)
        return boxes;
    for (const Choice& choice : m_choices) {
        auto* box = new QComboBox(&dialog);
        for (const CString& entry : choice.entries)
            box->addItem(filedialog_detail::ToQt(entry));
        // DoModal connects the signal after this, so setting the first entry does not run
        // OnChoiceChange. An index of -1 shows no entry.
        box->setCurrentIndex(choice.selected);
        const int row = grid->rowCount();
        grid->addWidget(new QLabel(filedialog_detail::ToQt(choice.label), &dialog), row, 0);
        grid->addWidget(box, row, 1);
        boxes.push_back(box);
    }
    return boxes;
}

std::vector<QSpinBox*> CFileDialog::AddNumberBoxes(QFileDialog& dialog) const
{
    std::vector<QSpinBox*> fields;
    auto* grid = qobject_cast<QGridLayout*>(dialog.layout());
    if (grid == nullptr)
        return fields;
    for (const Number& number : m_numbers) {
        auto* field = new QSpinBox(&dialog);
        // The range must come before the value: a new spin box allows 0 to 99 and would cut a
        // value of 500 to 99.
        field->setRange(number.minimum, number.maximum);
        field->setValue(number.value);
        field->setSuffix(QStringLiteral(" ") + filedialog_detail::ToQt(number.unit));
        field->setButtonSymbols(QAbstractSpinBox::NoButtons);
        field->setCorrectionMode(QAbstractSpinBox::CorrectToPreviousValue);
        field->setEnabled(number.enabled);
        const int row = grid->rowCount();
        grid->addWidget(new QLabel(filedialog_detail::ToQt(number.label), &dialog), row, 0);
        grid->addWidget(field, row, 1);
        fields.push_back(field);
    }
    return fields;
}

int CFileDialog::AddNumber(const CString& label, const CString& unit, int value, int minimum, int maximum)
{
    // std::clamp needs ordered bounds. A value of 500 with bounds 100 and 1 is stored as 100 in
    // the range 1 to 100.
    if (maximum < minimum)
        std::swap(minimum, maximum);
    m_numbers.push_back(Number{label, unit, std::clamp(value, minimum, maximum), minimum, maximum, true});
    return static_cast<int>(m_numbers.size()) - 1;
}

int CFileDialog::GetNumber(int number) const
{
    // An unknown index gives 0, which a real field may hold too.
    return number >= 0 && number < GetNumberCount() ? m_numbers[static_cast<size_t>(number)].value : 0;
}

BOOL CFileDialog::SetNumberText(int number, const CString& text)
{
    if (number < 0 || number >= GetNumberCount())
        return FALSE;
    Number& field = m_numbers[static_cast<size_t>(number)];
    if (!field.enabled)
        return FALSE;
    // Whole text, digits with an optional sign and blanks around: "12abc", "" and "1e3" are refused.
    bool ok = false;
    // toInt also fails on numbers too large for an int. Text outside the range is refused, not
    // clamped: "200" in 1 to 100 leaves the old value.
    const int value = filedialog_detail::ToQt(text).trimmed().toInt(&ok, 10);
    if (!ok || value < field.minimum || value > field.maximum)
        return FALSE;
    field.value = value;
    return TRUE;
}

void CFileDialog::EnableNumber(int number, BOOL enable)
{
    if (number >= 0 && number < GetNumberCount())
        m_numbers[static_cast<size_t>(number)].enabled = enable != FALSE;
}

BOOL CFileDialog::IsNumberEnabled(int number) const
{
    return number >= 0 && number < GetNumberCount() && m_numbers[static_cast<size_t>(number)].enabled ? TRUE : FALSE;
}

int CFileDialog::AddChoice(const CString& label, const std::vector<CString>& entries, int selected)
{
    // With three entries a selection of 5 becomes 2. An empty list gets -1, since clamping to an
    // upper bound of -1 would be undefined.
    Choice choice{label, entries, entries.empty() ? -1 : std::clamp(selected, 0, static_cast<int>(entries.size()) - 1)};
    m_choices.push_back(choice);
    return static_cast<int>(m_choices.size()) - 1;
}

int CFileDialog::GetChoice(int choice) const
{
    return choice >= 0 && choice < GetChoiceCount() ? m_choices[static_cast<size_t>(choice)].selected : -1;
}

BOOL CFileDialog::SetChoice(int choice, int entry)
{
    if (choice < 0 || choice >= GetChoiceCount())
        return FALSE;
    Choice& c = m_choices[static_cast<size_t>(choice)];
    if (entry < 0 || entry >= static_cast<int>(c.entries.size()))
        return FALSE;
    const bool changed = c.selected != entry;
    // Stored before the notice, so OnChoiceChange reads the new entry from GetChoice. The
    // reference is not used after that call, where an AddChoice could move the vector's elements.
    // Picking the same entry again returns TRUE without a notice.
    c.selected = entry;
    if (changed)
        OnChoiceChange(choice);
    return TRUE;
}

void CFileDialog::SetPathNames(const std::vector<CString>& paths)
{
    m_paths = paths;
    // m_path mirrors the first path, so with several files the name, extension and folder getters
    // describe that one.
    m_path = paths.empty() ? CString() : paths.front();
}

POSITION CFileDialog::GetStartPosition() const
{
    // A position is the index plus one, which leaves null free to mean the end.
    return m_paths.empty() ? nullptr : reinterpret_cast<POSITION>(static_cast<uintptr_t>(1));
}

CString CFileDialog::GetNextPathName(POSITION& position) const
{
    const auto index = reinterpret_cast<uintptr_t>(position);
    // A null position or one past the list ends the walk with an empty path.
    if (index == 0 || index > m_paths.size()) {
        position = nullptr;
        return CString();
    }
    // With two paths, position 1 returns the first and moves to 2; position 2 returns the second
    // and becomes null.
    position = index < m_paths.size() ? reinterpret_cast<POSITION>(index + 1) : nullptr;
    return m_paths[index - 1];
}

CString CFileDialog::GetFileName() const
{
    const int slash = m_path.ReverseFind(L'/');
    return slash >= 0 ? m_path.Mid(slash + 1) : m_path;
}

CString CFileDialog::GetFileExt() const
{
    const CString name = GetFileName();
    // Looks in the name only, so "/v1.2/readme" has no extension. The last dot decides: "a.tar.gz"
    // gives "gz" here and "a.tar" from GetFileTitle.
    const int dot = name.ReverseFind(L'.');
    return dot >= 0 ? name.Mid(dot + 1) : CString();
}

CString CFileDialog::GetFileTitle() const
{
    const CString name = GetFileName();
    const int dot = name.ReverseFind(L'.');
    return dot >= 0 ? name.Left(dot) : name;
}

CString CFileDialog::GetFolderPath() const
{
    const int slash = m_path.ReverseFind(L'/');
    return slash >= 0 ? m_path.Left(slash) : CString();
}
