// Worksheets of an .xls workbook read and written as tables through the database class: a
// cell range of one sheet is open at a time, its first row names the columns, and cells are
// read and written as text by column position.
#pragma once

#include "utility/SaltrekExport.h"
#include "utility/VyxAdo.h"

class SALTREK_EXPORT VyxExcel : public VyxLog {
public:
    VyxExcel(VyxLog* parent = nullptr, int inheritPrefix = 1, LPCTSTR prefix = nullptr);
    ~VyxExcel() override;
    VyxExcel& operator=(const VyxExcel& other);
    CString GetLastError() const { return m_strLastError; }

    int Open(LPCTSTR path);
    void Close();
    int OpenSheet(LPCTSTR sheet);
    int OpenSheetEx(LPCTSTR sheet, LPCTSTR firstCell, LPCTSTR lastCell);
    void CloseSheet();
    int DeleteSheet(LPCTSTR sheet);
    int DeleteSheetEx(LPCTSTR sheet, LPCTSTR firstCell, LPCTSTR lastCell);

    int MoveFirst();
    int MoveLast();
    int MoveNext(int append);
    int MovePrevious();
    int Seek(int row, int append);

    CString GetText(int column);
    CString GetText(int row, int column);
    int SetText(int column, LPCTSTR text);
    int SetText(int row, int column, LPCTSTR text);

    LONGLONG GetRowCount() const { return m_nRowCount; }
    LONGLONG GetCurRow() const { return m_nCurRow; }

protected:
    void InitVariable();

private:
    int AppendRow();

    VyxAdo m_Ado;
    LONGLONG m_nRowCount = 0;
    LONGLONG m_nCurRow = -1;
    CString m_strSheet;
    CString m_strLastError;
};
