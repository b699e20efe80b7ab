// A workbook of the .xls format (a compound file holding a BIFF8 stream) held in memory: its
// sheets by name, each a grid of cell values (numbers as 8-byte reals, text, dates, booleans).
// Read with FreeXL; written whole by our own writer, to a new file that then replaces the old.
#pragma once

#include "db/DbExport.h"
#include "db/Rows.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace db {

// A cell range of a sheet, 0-based and inclusive.
struct CellRange {
    unsigned row1 = 0, col1 = 0, row2 = 65535, col2 = 255;
};

struct Sheet {
    std::wstring name;
    std::map<std::pair<unsigned, unsigned>, _variant_t> cells;  // (row, column) -> value
};

class PLATFORM_DB_EXPORT Workbook {
public:
    static constexpr unsigned kRows = 65536;
    static constexpr unsigned kColumns = 256;

    bool Load(const std::wstring& path, Error& error);
    bool Save(const std::wstring& path, Error& error) const;
    Sheet* Find(const std::wstring& name);
    std::vector<Sheet>& Sheets() { return m_sheets; }
    // "A1" to "IV65536"; false for anything else.
    static bool ParseCell(const std::wstring& text, unsigned& row, unsigned& column);
    // "Sheet$A1:B9" or "Sheet" (the whole sheet); false for a malformed range.
    static bool ParseTable(const std::wstring& text, std::wstring& sheet, CellRange& range);

private:
    std::vector<Sheet> m_sheets;
};

} // namespace db
