/*
 * Holds a whole .xls file in memory as sheets of filled cells, and parses the cell and range names
 * by which callers address them. Load walks the sheets through a FreeXL handle and turns each
 * filled cell into a variant with CellValueOf. Save lets XlsWriter build all the bytes before it
 * touches the disk. The two parsers are static and need no loaded workbook; the sheets are meant
 * for use only after a Load that returned true, since one that fails part way keeps just those
 * read so far.
 */
#include "db/Workbook.h"

#include "db/ValueText.h"
#include "db/XlsWriter.h"

#include <freexl.h>

#include <cstdio>
#include <cstring>
#include <cwctype>
#include <memory>
#include <unistd.h>

namespace db {
namespace {

// Lets the unique_ptr in Load close the FreeXL handle on each way out.
struct FreeXlCloser {
    void operator()(const void* handle) const { freexl_close(handle); }
};

_variant_t CellValueOf(const FreeXL_CellValue& cell)
{
    switch (cell.type) {
    // Integers are widened to double, so a number has one type however the file stored it.
    case FREEXL_CELL_INT: return _variant_t(static_cast<double>(cell.value.int_value));
    case FREEXL_CELL_DOUBLE: return _variant_t(cell.value.double_value);
    case FREEXL_CELL_TEXT: case FREEXL_CELL_SST_TEXT:
        return _variant_t(WideOf(cell.value.text_value, std::strlen(cell.value.text_value)).c_str());
    case FREEXL_CELL_DATE: case FREEXL_CELL_DATETIME: case FREEXL_CELL_TIME: {
        std::wstring text = WideOf(cell.value.text_value, std::strlen(cell.value.text_value));
        // A time alone gets day zero of the automation date, so 12:00:00 becomes the date value
        // 0.5.
        if (cell.type == FREEXL_CELL_TIME)
            text = L"1899-12-30 " + text;
        _variant_t value(text.c_str());
        VARIANT date;
        VariantInit(&date);
        if (SUCCEEDED(VariantChangeType(&date, &value, 0, VT_DATE)))
            return _variant_t(date.date, VT_DATE);
        // A date that cannot be converted is kept as its text rather than lost.
        return value;
    }
    default: return _variant_t();
    }
}

} // namespace

// Reads the letters as a base-26 number with A as 1: "IV" gives 9 * 26 + 22 = 256, the last
// column. The outputs are 0-based and are written only on success.
bool Workbook::ParseCell(const std::wstring& text, unsigned& row, unsigned& column)
{
    size_t i = 0;
    unsigned col = 0;
    while (i < text.size() && i < 2 && std::iswalpha(text[i]) && text[i] < 128) {
        col = col * 26 + static_cast<unsigned>(std::towupper(text[i]) - L'A' + 1);
        ++i;
    }
    // A third letter is left for the digit loop, which refuses it. The limit of five digits keeps
    // the row number from overflowing before its range check.
    if (i == 0 || col > kColumns || i == text.size() || text[i] == L'0' || text.size() - i > 5)
        return false;
    unsigned r = 0;
    for (; i < text.size(); ++i) {
        if (!std::iswdigit(text[i]))
            return false;
        r = r * 10 + static_cast<unsigned>(text[i] - L'0');
    }
    if (r < 1 || r > kRows)
        return false;
    row = r - 1;
    column = col - 1;
    return true;
}

bool Workbook::ParseTable(const std::wstring& text, std::wstring& sheet, CellRange& range)
{
    // Splitting at the last dollar lets a sheet name contain one: "A$B$A1:C3" means sheet "A$B".
    const size_t dollar = text.rfind(L'$');
    range = CellRange();
    if (dollar == std::wstring::npos) {
        sheet = text;
        return !sheet.empty();
    }
    sheet = text.substr(0, dollar);
    const std::wstring cells = text.substr(dollar + 1);
    // "Sheet$" with nothing after it means the whole sheet, which the default range already
    // covers.
    if (cells.empty())
        return !sheet.empty();
    const size_t colon = cells.find(L':');
    if (sheet.empty() || colon == std::wstring::npos
        || !ParseCell(cells.substr(0, colon), range.row1, range.col1)
        || !ParseCell(cells.substr(colon + 1), range.row2, range.col2))
        return false;
    // Corners must run from top left to bottom right, so "B2:A1" is refused.
    return range.row1 <= range.row2 && range.col1 <= range.col2;
}

// The match is exact, including case. The pointer leads into m_sheets and is good only until that
// vector is changed or loaded again.
Sheet* Workbook::Find(const std::wstring& name)
{
    for (auto& sheet : m_sheets)
        if (sheet.name == name)
            return &sheet;
    return nullptr;
}

bool Workbook::Load(const std::wstring& path, Error& error)
{
    const void* raw = nullptr;
    const int status = freexl_open(Utf8Of(path).c_str(), &raw);
    std::unique_ptr<const void, FreeXlCloser> handle(raw);
    if (status != FREEXL_OK) {
        error = {E_FAIL, L"External table is not in the expected format (" + std::to_wstring(status) + L").", false};
        return false;
    }
    unsigned count = 0;
    freexl_get_info(raw, FREEXL_BIFF_SHEET_COUNT, &count);
    m_sheets.clear();
    for (unsigned s = 0; s < count; ++s) {
        const char* name = nullptr;
        unsigned rows = 0;
        unsigned short columns = 0;
        // The sheet must be made active before its dimensions and cells are read, because those
        // calls work on the active sheet.
        if (freexl_get_worksheet_name(raw, static_cast<unsigned short>(s), &name) != FREEXL_OK
            || freexl_select_active_worksheet(raw, static_cast<unsigned short>(s)) != FREEXL_OK
            || freexl_worksheet_dimensions(raw, &rows, &columns) != FREEXL_OK) {
            error = {E_FAIL, L"A sheet of the workbook cannot be read.", false};
            return false;
        }
        Sheet sheet;
        sheet.name = name ? WideOf(name, std::strlen(name)) : L"";
        for (unsigned r = 0; r < rows && r < kRows; ++r)
            for (unsigned short c = 0; c < columns && c < kColumns; ++c) {
                FreeXL_CellValue cell;
                // Empty cells are not stored: a missing key is how an empty cell is known.
                if (freexl_get_cell_value(raw, r, c, &cell) == FREEXL_OK && cell.type != FREEXL_CELL_NULL)
                    sheet.cells[{r, c}] = CellValueOf(cell);
            }
        m_sheets.push_back(std::move(sheet));
    }
    return true;
}

bool Workbook::Save(const std::wstring& path, Error& error) const
{
    std::vector<unsigned char> bytes;
    if (!XlsWriter::Write(m_sheets, bytes)) {
        error = {E_FAIL, L"The workbook is too large for the file format.", false};
        return false;
    }
    // A new file replaces the old only once it is whole.
    const std::string target = Utf8Of(path), temporary = target + ".saving";
    // The temporary file lies beside the target, so the rename stays within one file system and
    // swaps the file in one step.
    std::FILE* file = std::fopen(temporary.c_str(), "wb");
    bool written = file && std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // The data must reach the disk before the rename, or a crash could leave the final name on a
    // partial file.
    written = file && std::fflush(file) == 0 && ::fsync(fileno(file)) == 0 && written;
    // The file is closed even after a failed write, and a failing close counts as a failed save.
    if (file)
        written = std::fclose(file) == 0 && written;
    if (!written || std::rename(temporary.c_str(), target.c_str()) != 0) {
        std::remove(temporary.c_str());
        error = {E_FAIL, L"The workbook could not be written.", false};
        return false;
    }
    return true;
}

} // namespace db
