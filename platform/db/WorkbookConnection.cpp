/*
 * Serves the sheets of a workbook file as tables: opening loads the whole file, reads come from
 * memory, and a change is saved before it counts as done. OpenTable, StoreRow and ClearRange all
 * begin with Locate, which turns a table name into a sheet and a cell range. OpenTable takes the
 * first row of the range for the field names, so record 0 is the second row; StoreRow relies on
 * the same mapping. When a save fails, the sheet is put back as it was, so memory does not run
 * ahead of the file.
 */
#include "db/WorkbookConnection.h"

#include <algorithm>
#include <sys/stat.h>

#include "db/ValueText.h"

namespace db {

std::unique_ptr<Connection> WorkbookConnection::Open(const std::wstring& path, Error& error)
{
    struct stat st {};
    // Checked before the load, so a missing file or a directory gets its own message rather than
    // one about the format.
    if (path.empty() || ::stat(Utf8Of(path).c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
        error = {E_FAIL, L"Could not find file '" + path + L"'.", false};
        return nullptr;
    }
    std::unique_ptr<WorkbookConnection> connection(new WorkbookConnection);
    if (!connection->m_workbook.Load(path, error))
        return nullptr;
    connection->m_path = path;
    // Set only after a successful load; Locate refuses work while it is false.
    connection->m_open = true;
    return connection;
}

bool WorkbookConnection::Execute(const std::wstring&, const std::vector<_variant_t>&, Rows*, Error& error)
{
    error = {kErrorsInCommand, L"A workbook runs no statements: its sheets are opened by name.", false};
    return false;
}

// On success the sheet points into m_workbook, which keeps ownership. Sheet and range mean nothing
// when this returns false.
bool WorkbookConnection::Locate(const std::wstring& table, Sheet*& sheet, CellRange& range, Error& error)
{
    std::wstring name;
    if (!m_open) {
        error = {E_FAIL, L"The workbook is closed.", true};
        return false;
    }
    if (!Workbook::ParseTable(table, name, range)) {
        error = {kErrorsInCommand, L"'" + table + L"' is not a valid sheet range (cells A1 to IV65536).", false};
        return false;
    }
    sheet = m_workbook.Find(name);
    if (!sheet) {
        error = {kErrorsInCommand, L"The workbook has no sheet '" + name + L"'.", false};
        return false;
    }
    return true;
}

bool WorkbookConnection::OpenTable(const std::wstring& name, Rows& rows, Error& error)
{
    Sheet* sheet = nullptr;
    CellRange range;
    if (!Locate(name, sheet, range, error))
        return false;
    // Shrinks the range to its filled part, so a whole sheet of 65536 rows with cells only in
    // A1:C10 ends at row 9 and column 2, counted from 0. Starting from the first corner leaves one
    // column even for an empty range.
    unsigned lastRow = range.row1, lastCol = range.col1;
    bool any = false;
    for (const auto& [at, value] : sheet->cells)
        if (at.first >= range.row1 && at.first <= range.row2 && at.second >= range.col1 && at.second <= range.col2) {
            lastRow = std::max(lastRow, at.first);
            lastCol = std::max(lastCol, at.second);
            any = true;
        }
    rows = Rows();
    rows.hasColumns = true;
    for (unsigned c = range.col1; c <= lastCol; ++c) {
        Column column;
        column.table = name;
        const auto header = sheet->cells.find({range.row1, c});
        VARIANT text;
        VariantInit(&text);
        // A number in the heading row becomes a name through its text. A missing or blank heading
        // is named by its place in the range: in C1:E9 a blank D1 gives F2.
        if (header != sheet->cells.end() && SUCCEEDED(VariantChangeType(&text, &header->second, 0, VT_BSTR))
            && text.bstrVal && *text.bstrVal)
            column.name = text.bstrVal;
        else
            column.name = L"F" + std::to_wstring(c - range.col1 + 1);
        VariantClear(&text);
        rows.columns.push_back(std::move(column));
    }
    // Blank rows between filled ones are kept as rows of nulls. Skipping them would shift the
    // record index that StoreRow turns back into a sheet row.
    for (unsigned r = range.row1 + 1; any && r <= lastRow; ++r) {
        std::vector<_variant_t> row;
        for (unsigned c = range.col1; c <= lastCol; ++c) {
            // A cell missing from the map is reported as null, not as an empty variant.
            const auto cell = sheet->cells.find({r, c});
            _variant_t value;
            if (cell != sheet->cells.end())
                value = cell->second;
            else
                value.vt = VT_NULL;
            row.push_back(std::move(value));
        }
        rows.values.push_back(std::move(row));
    }
    return true;
}

bool WorkbookConnection::StoreRow(const std::wstring& table, const Rows& rows, size_t index, bool,
                                  const std::vector<_variant_t>& values, const std::vector<bool>& changed, Error& error)
{
    Sheet* sheet = nullptr;
    CellRange range;
    if (!Locate(table, sheet, range, error))
        return false;
    // One is added for the heading row, in 64 bits so that a large index does not wrap. In A1:B9
    // index 7 lands on row 8, the last one, and index 8 is refused.
    const unsigned long long row = range.row1 + 1ULL + index;
    if (row > range.row2) {
        error = {kErrorsInCommand, L"The row lies beyond the sheet range.", false};
        return false;
    }
    if (std::none_of(changed.begin(), changed.end(), [](bool c) { return c; }))
        return true;  // an empty appended row: nothing to write
    // A copy of the whole sheet, taken before the first edit, is what a failed save is undone
    // with.
    const Sheet before = *sheet;
    // Column i of the record is column col1 + i of the sheet. The values and changed lists are
    // indexed without a check, so both need an entry for each column.
    for (size_t i = 0; i < rows.columns.size(); ++i) {
        if (!changed[i])
            continue;
        const std::pair<unsigned, unsigned> at{static_cast<unsigned>(row), static_cast<unsigned>(range.col1 + i)};
        // Storing null removes the cell, in keeping with the rule that a missing key is an empty
        // cell.
        if (IsNullValue(values[i]))
            sheet->cells.erase(at);
        else
            sheet->cells[at] = values[i];
    }
    if (!m_workbook.Save(m_path, error)) {
        *sheet = before;
        return false;
    }
    return true;
}

bool WorkbookConnection::DeleteRow(const std::wstring&, const Rows&, size_t, Error& error)
{
    error = {kNotUpdatable, L"Deleting data in a workbook sheet is not supported.", false};
    return false;
}

// Builds a table name such as "Sheet$A1:B9" from its parts, so that Locate applies the same range
// checks as for the other calls.
bool WorkbookConnection::ClearRange(const std::wstring& sheetName, const std::wstring& first, const std::wstring& last,
                                    Error& error)
{
    Sheet* sheet = nullptr;
    CellRange range;
    if (!Locate(sheetName + L"$" + first + L":" + last, sheet, range, error))
        return false;
    // The name is split at its last dollar, so one that itself holds a dollar can still find a
    // sheet; it is refused here before a cell is touched.
    if (sheetName.find(L'$') != std::wstring::npos) {
        error = {kErrorsInCommand, L"'" + sheetName + L"' is not a sheet name.", false};
        return false;
    }
    const Sheet before = *sheet;
    // Erasing returns the next position, so the iterator is advanced only when the cell is kept.
    for (auto it = sheet->cells.begin(); it != sheet->cells.end();) {
        const auto [r, c] = it->first;
        if (r >= range.row1 && r <= range.row2 && c >= range.col1 && c <= range.col2)
            it = sheet->cells.erase(it);
        else
            ++it;
    }
    if (!m_workbook.Save(m_path, error)) {
        *sheet = before;
        return false;
    }
    return true;
}

} // namespace db
