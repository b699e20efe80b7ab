#include "utility/VyxExcel.h"

#include "common/VyxGF.h"

#include "db/ConnectionString.h"
#include "db/WorkbookConnection.h"

#include <charconv>

namespace {

const wchar_t* const kFirstCell = L"A1";
const wchar_t* const kLastCell = L"IV65536";

// "%f" with "." whatever the user's locale.
CString FixedSixDecimals(double value)
{
    char text[400];
    const auto end = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 6);
    return CString(std::wstring(text, end.ptr).c_str());
}

CString CellText(const _variant_t& value)
{
    CString text;
    switch (value.vt) {
    case VT_I2: case VT_I4: case VT_BOOL: case VT_UI1: case VT_UI2: case VT_INT: {
        long number = 0;
        VyxAdo::VariantToLong(value, number);
        text.Format(L"%d", value.vt == VT_BOOL ? (value.boolVal ? -1 : 0) : static_cast<int>(number));
        break;
    }
    case VT_UI4: text.Format(L"%u", static_cast<unsigned>(value.ulVal)); break;
    case VT_UINT: text.Format(L"%u", static_cast<unsigned>(value.uintVal)); break;
    case VT_R4: text = FixedSixDecimals(value.fltVal); break;
    case VT_R8: text = FixedSixDecimals(value.dblVal); break;
    case VT_I1: text.Format(L"%c", static_cast<int>(static_cast<unsigned char>(value.cVal))); break;
    case VT_BSTR: text = value.bstrVal ? value.bstrVal : L""; break;
    case VT_DATE: {
        const COleDateTime date(value.date);
        text.Format(L"%04d-%02d-%02d %02d:%02d:%02d", date.GetYear(), date.GetMonth(), date.GetDay(), date.GetHour(),
                    date.GetMinute(), date.GetSecond());
        break;
    }
    case VT_CY: case VT_DECIMAL: case VT_I8: case VT_UI8: VyxAdo::VariantToString(value, text); break;
    default: break;
    }
    return text;
}

} // namespace

VyxExcel::VyxExcel(VyxLog* parent, int inheritPrefix, LPCTSTR prefix)
    : VyxLog(parent, inheritPrefix, prefix), m_Ado(nullptr, 1, nullptr)
{
    InitVariable();
}

VyxExcel::~VyxExcel()
{
    Close();
}

VyxExcel& VyxExcel::operator=(const VyxExcel& other)
{
    if (this != &other) {
        VyxLog::operator=(other);
        m_Ado = other.m_Ado;
        m_nRowCount = other.m_nRowCount;
        m_nCurRow = other.m_nCurRow;
        m_strSheet = other.m_strSheet;
        m_strLastError = other.m_strLastError;
    }
    return *this;
}

void VyxExcel::InitVariable()
{
    m_nRowCount = 0;
    m_nCurRow = -1;
    m_strSheet.Empty();
    m_strLastError.Empty();
}

int VyxExcel::Open(LPCTSTR path)
{
    Close();
    if (!VyxGF::IsFile(path))
        return 0;
    // Built from pairs: the path is one quoted value, whatever it holds.
    db::ConnectionString pairs;
    pairs.Set(L"Provider", L"Microsoft.Jet.OLEDB.4.0");
    pairs.Set(L"Data Source", path);
    pairs.Set(L"Extended Properties", L"Excel 8.0");
    if (m_Ado.Connect(pairs.ToString().c_str()))
        return 1;
    m_Ado.SafeLogCopy(this);
    Close();
    return 0;
}

void VyxExcel::Close()
{
    CloseSheet();
    m_Ado.Disconnect();
}

int VyxExcel::OpenSheet(LPCTSTR sheet)
{
    return OpenSheetEx(sheet, kFirstCell, kLastCell);
}

int VyxExcel::OpenSheetEx(LPCTSTR sheet, LPCTSTR firstCell, LPCTSTR lastCell)
{
    CloseSheet();
    // The range names a sheet of the workbook and two cells; it is looked up, not run.
    CString range;
    range.Format(L"%s$%s:%s", sheet ? sheet : L"", firstCell ? firstCell : L"", lastCell ? lastCell : L"");
    if (!m_Ado.OpenTable(range, adOpenKeyset, adLockOptimistic)) {
        m_Ado.SafeLogCopy(this);
        return 0;
    }
    m_nRowCount = m_Ado.GetRecordCount();
    m_strSheet = sheet;
    return 1;
}

void VyxExcel::CloseSheet()
{
    m_Ado.CloseRecordset();
    InitVariable();
}

int VyxExcel::DeleteSheet(LPCTSTR sheet)
{
    return DeleteSheetEx(sheet, kFirstCell, kLastCell);
}

int VyxExcel::DeleteSheetEx(LPCTSTR sheet, LPCTSTR firstCell, LPCTSTR lastCell)
{
    // Only the given range is emptied: the sheet's other cells stay.
    auto* workbook = dynamic_cast<db::WorkbookConnection*>(m_Ado.GetConnection().get());
    db::Error error;
    if (!workbook) {
        error = {E_POINTER, L"No workbook is open.", false};
    } else if (workbook->ClearRange(sheet ? sheet : L"", firstCell ? firstCell : L"", lastCell ? lastCell : L"",
                                    error)) {
        InitVariable();
        return 1;
    }
    m_Ado.SetLog(Vyx_LOG_ERROR, Vyx_LOGCAT_ADO, error.code, VyxGF::FormatMsg(static_cast<DWORD>(error.code)),
                 error.text.c_str(), CString(__FILE__), L"VyxExcel::DeleteSheetEx", __LINE__, 1);
    m_Ado.SafeLogCopy(this);
    return 0;
}

int VyxExcel::MoveFirst()
{
    m_nCurRow = 0;
    return m_Ado.MoveFirst();
}

int VyxExcel::MoveLast()
{
    m_nCurRow = m_nRowCount - 1;
    return m_Ado.MoveLast();
}

int VyxExcel::AppendRow()
{
    if (m_Ado.AddNew(vtMissing, vtMissing) && m_Ado.Update(vtMissing, vtMissing)) {
        ++m_nRowCount;
        return 1;
    }
    return 0;
}

int VyxExcel::MoveNext(int append)
{
    ++m_nCurRow;
    if (m_nCurRow < m_nRowCount)
        return m_Ado.MoveNext() ? 1 : 0;
    if (!append) {
        --m_nCurRow;
        return 0;
    }
    return AppendRow();
}

int VyxExcel::MovePrevious()
{
    if (--m_nCurRow < 0) {
        ++m_nCurRow;
        return 0;
    }
    return m_Ado.MovePrevious() ? 1 : 0;
}

int VyxExcel::Seek(int row, int append)
{
    if (!m_Ado.IsRecordsetOpened()) {
        m_strLastError = L"Recordset is not opened!!";
        return 0;
    }
    if (static_cast<LONGLONG>(row) > m_nRowCount - 1 && !append) {
        m_strLastError = L"Row is over!!";
        return 0;
    }
    if (!m_Ado.MoveFirst()) {
        m_Ado.SafeLogCopy(this);
        return 0;
    }
    for (int i = 0; i <= row; ++i) {
        int ok = 1;
        if (static_cast<LONGLONG>(i) > m_nRowCount - 1)
            ok = AppendRow();
        else if (i != row)
            ok = m_Ado.MoveNext();
        if (!ok) {
            m_Ado.SafeLogCopy(this);
            return 0;
        }
    }
    m_nCurRow = row;
    return 1;
}

CString VyxExcel::GetText(int column)
{
    CString text;
    _variant_t value;
    if (m_Ado.GetFieldValue(_variant_t(static_cast<long>(column)), value))
        text = CellText(value);
    m_Ado.SafeLogCopy(this);
    return text;
}

CString VyxExcel::GetText(int row, int column)
{
    if (!m_Ado.IsRecordsetOpened()) {
        m_strLastError = L"Excel is not opened";
        return CString();
    }
    if (static_cast<LONGLONG>(row) >= m_nRowCount)
        return CString();
    Seek(row, 0);
    return GetText(column);
}

int VyxExcel::SetText(int column, LPCTSTR text)
{
    if (!m_Ado.SetFieldValue(_variant_t(static_cast<long>(column)), _variant_t(text ? text : L"")))
        return 0;
    return m_Ado.Update(vtMissing, vtMissing) ? 1 : 0;
}

int VyxExcel::SetText(int row, int column, LPCTSTR text)
{
    if (!m_Ado.IsRecordsetOpened()) {
        m_strLastError = L"Excel is not opened";
        return 0;
    }
    Seek(row, 1);
    return SetText(column, text);
}
