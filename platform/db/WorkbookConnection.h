// A workbook as a database: each sheet range ("Sheet$A1:IV65536") is a table whose first row
// names the fields. Sheets are found by name among the workbook's own, never through a
// statement; every change is written to the file at once.
#pragma once

#include "db/Connection.h"
#include "db/Workbook.h"

namespace db {

class PLATFORM_DB_EXPORT WorkbookConnection final : public Connection {
public:
    static std::unique_ptr<Connection> Open(const std::wstring& path, Error& error);

    bool IsOpen() const override { return m_open; }
    void Close() override { m_open = false; }
    bool Execute(const std::wstring& sql, const std::vector<_variant_t>& values, Rows* rows, Error& error) override;
    std::wstring RowKey() const override { return std::wstring(); }
    bool OpenTable(const std::wstring& name, Rows& rows, Error& error) override;
    bool StoreRow(const std::wstring& table, const Rows& rows, size_t index, bool added,
                  const std::vector<_variant_t>& values, const std::vector<bool>& changed, Error& error) override;
    bool DeleteRow(const std::wstring& table, const Rows& rows, size_t index, Error& error) override;
    // Empties the cells of the range of a sheet; the other cells stay.
    bool ClearRange(const std::wstring& sheet, const std::wstring& first, const std::wstring& last, Error& error);

protected:
    const wchar_t* SchemaQuery(Schema) const override { return L""; }

private:
    bool Locate(const std::wstring& table, Sheet*& sheet, CellRange& range, Error& error);

    std::wstring m_path;
    Workbook m_workbook;
    bool m_open = false;
};

} // namespace db
