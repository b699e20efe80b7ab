#include "utility/VyxAdo.h"

#include "utility/VyxAdoTrap.h"

#include "db/Connection.h"
#include "db/Recordset.h"

#include <optional>

int VyxAdo::OpenSource(LPCTSTR source, bool table, CursorTypeEnum cursor, LockTypeEnum lock, const wchar_t* function)
{
    return Trap(function, true, __LINE__, [&] {
        CloseRecordset();
        db::Connection& connection = Live();
        const std::wstring name = source ? source : L"";
        db::Rows rows;
        db::Error error;
        const int cursorType = cursor < 0 ? adOpenForwardOnly : cursor;
        // A forward-only reader takes the rows as it moves, where the engine can hand them so.
        std::unique_ptr<db::RowStream> stream;
        const int streamed =
            !table && cursorType == adOpenForwardOnly ? connection.OpenStream(name, rows, stream, error) : -1;
        if (streamed == 0)
            Raise(error);
        // A table is found by its name, never spliced into a statement as text.
        if (streamed < 0 &&
            !(table ? connection.OpenTable(name, rows, error) : connection.Execute(name, {}, &rows, error)))
            Raise(error);
        if (!rows.hasColumns)
            _com_issue_error(db::kErrorsInCommand, L"The statement returns no rows.");
        auto recordset = std::make_shared<db::Recordset>(m_pConnection, std::move(rows), table ? name : std::wstring(),
                                                         cursorType, lock < 0 ? adLockReadOnly : lock);
        if (stream && !recordset->Stream(std::move(stream), error))
            Raise(error);
        m_pRecordset = std::move(recordset);
        return IsRecordsetOpened();
    });
}

int VyxAdo::OpenRecordset(LPCTSTR source, CursorTypeEnum cursor, LockTypeEnum lock)
{
    return OpenSource(source, false, cursor, lock, L"VyxAdo::OpenRecordset");
}

int VyxAdo::OpenTable(LPCTSTR table, CursorTypeEnum cursor, LockTypeEnum lock)
{
    return OpenSource(table, true, cursor, lock, L"VyxAdo::OpenTable");
}

int VyxAdo::OpenSchema(SchemaEnum schema, const _variant_t& restrictions, const _variant_t&)
{
    Trap(L"VyxAdo::OpenSchema", true, __LINE__, [&] {
        CloseRecordset();
        db::Connection& connection = Live();
        if (schema != adSchemaTables && schema != adSchemaCharacterSets)
            _com_issue_error(db::kNotUpdatable, L"The schema rowset is not supported.");
        std::vector<std::optional<std::wstring>> wanted;
        if (restrictions.vt == (VT_ARRAY | VT_VARIANT) && restrictions.parray)
            for (ULONG i = 0; i < restrictions.parray->cElements; ++i) {
                const VARIANT& item = static_cast<const VARIANT*>(restrictions.parray->pvData)[i];
                wanted.push_back(item.vt == VT_BSTR ? std::optional<std::wstring>(item.bstrVal ? item.bstrVal : L"")
                                                    : std::nullopt);
            }
        db::Rows rows;
        db::Error error;
        if (!connection.OpenSchema(schema == adSchemaTables ? db::Schema::Tables : db::Schema::CharacterSets, wanted,
                                   rows, error))
            Raise(error);
        m_pRecordset = std::make_shared<db::Recordset>(m_pConnection, std::move(rows), std::wstring(), db::kStatic,
                                                       db::kReadOnly);
        return 1;
    });
    return IsRecordsetOpened();
}

namespace {

// A safe array of restriction variants; null arguments stay empty (no restriction).
_variant_t RestrictionArray(std::initializer_list<LPCTSTR> items)
{
    SAFEARRAY* array = SafeArrayCreateVector(VT_VARIANT, 0, static_cast<ULONG>(items.size()));
    _variant_t value;
    if (!array)
        return value;
    LONG index = 0;
    for (LPCTSTR item : items) {
        _variant_t element;
        if (item)
            element = _variant_t(item);
        if (FAILED(SafeArrayPutElement(array, &index, &element))) {
            SafeArrayDestroy(array);
            return _variant_t();
        }
        ++index;
    }
    value.AttachArray(array, VT_VARIANT);
    return value;
}

} // namespace

int VyxAdo::OpenSchema_Table(LPCTSTR type, LPCTSTR name, LPCTSTR schema, LPCTSTR catalog)
{
    const _variant_t restrictions = RestrictionArray({catalog, schema, name, type ? type : L"TABLE"});
    if (restrictions.vt == VT_EMPTY)
        return 0;
    return OpenSchema(adSchemaTables, restrictions, vtMissing);
}

int VyxAdo::OpenSchema_CharecterSets(LPCTSTR name, LPCTSTR schema, LPCTSTR catalog)
{
    const _variant_t restrictions = RestrictionArray({catalog, schema, name});
    if (restrictions.vt == VT_EMPTY)
        return 0;
    return OpenSchema(adSchemaCharacterSets, restrictions, vtMissing);
}

void VyxAdo::CloseRecordset()
{
    if (m_pRecordset && m_pRecordset->IsOpen())
        m_pRecordset->Close();
    m_pRecordset.reset();
}

int VyxAdo::IsRecordsetOpened() const
{
    return m_pRecordset && m_pRecordset->IsOpen() ? 1 : 0;
}

int VyxAdo::IsBOF() const
{
    return m_pRecordset && m_pRecordset->AtBOF() ? 1 : 0;
}

int VyxAdo::IsEOF() const
{
    return m_pRecordset && m_pRecordset->AtEOF() ? 1 : 0;
}

int VyxAdo::Move(int which)
{
    static const wchar_t* const names[] = {L"VyxAdo::MoveFirst", L"VyxAdo::MovePrevious", L"VyxAdo::MoveNext",
                                           L"VyxAdo::MoveLast"};
    // The end the move points to is tested first: past it the cursor stays.
    if ((which <= 1 && IsBOF()) || (which >= 2 && IsEOF()))
        return which == 0 || which == 3 ? 1 : 0;
    return Trap(names[which], true, __LINE__, [&] {
        db::Recordset& recordset = LiveRecordset();
        db::Error error;
        const bool moved = which == 0   ? recordset.MoveFirst(error)
                           : which == 1 ? recordset.MovePrevious(error)
                           : which == 2 ? recordset.MoveNext(error)
                                        : recordset.MoveLast(error);
        if (!moved)
            Raise(error);
        return 1;
    });
}

int VyxAdo::MoveFirst() { return Move(0); }
int VyxAdo::MovePrevious() { return Move(1); }
int VyxAdo::MoveNext() { return Move(2); }
int VyxAdo::MoveLast() { return Move(3); }

LONGLONG VyxAdo::GetRecordCount()
{
    LONGLONG count = 0;
    Trap(L"VyxAdo::GetRecordCount", false, __LINE__, [&] {
        count = LiveRecordset().RecordCount();
        return 1;
    });
    return count;
}

LONG VyxAdo::GetFieldCount()
{
    LONG count = 0;
    Trap(L"VyxAdo::GetFieldCount", false, __LINE__, [&] {
        count = LiveRecordset().FieldCount();
        return 1;
    });
    return count;
}

LONG VyxAdo::GetFieldList(_variant_t& names)
{
    names.Clear();
    const LONG count = GetFieldCount();
    if (count <= 0)
        return 0;
    SAFEARRAY* array = SafeArrayCreateVector(VT_VARIANT, 0, static_cast<ULONG>(count));
    if (!array)
        return 0;
    const int done = Trap(L"VyxAdo::GetFieldList", false, __LINE__, [&] {
        for (LONG i = 0; i < count; ++i) {
            const _variant_t name(LiveRecordset().Field(i).name.c_str());
            const HRESULT hr = SafeArrayPutElement(array, &i, &name);
            if (FAILED(hr))
                _com_issue_error(hr);
        }
        return 1;
    }, [&] { SafeArrayDestroy(array); });
    if (!done)
        return 0;
    names.AttachArray(array, VT_VARIANT);
    return count;
}

LONG VyxAdo::GetFieldList(CStringArray& names)
{
    names.SetSize(0);
    _variant_t list;
    const LONG count = GetFieldList(list);
    if (count < 1)
        return 0;
    for (LONG i = 0; i < count; ++i) {
        _variant_t item;
        CString text;
        if (SUCCEEDED(SafeArrayGetElement(list.parray, &i, &item)) && VariantToString(item, text))
            names.Add(text);
    }
    return count;
}

int VyxAdo::GetRowValue(_variant_t& row)
{
    row.Clear();
    if (IsEOF() || IsBOF())
        return 0;
    const LONG count = GetFieldCount();
    if (count <= 0)
        return 0;
    SAFEARRAY* array = SafeArrayCreateVector(VT_VARIANT, 0, static_cast<ULONG>(count));
    if (!array)
        return 0;
    for (LONG i = 0; i < count; ++i) {
        _variant_t value;
        if (!GetFieldValue(_variant_t(static_cast<long>(i)), value) || FAILED(SafeArrayPutElement(array, &i, &value))) {
            SafeArrayDestroy(array);
            return 0;
        }
    }
    row.AttachArray(array, VT_VARIANT);
    return 1;
}

int VyxAdo::AddNew(const _variant_t& fields, const _variant_t& values)
{
    return Trap(L"VyxAdo::AddNew", true, __LINE__, [&] {
        db::Error error;
        if (!LiveRecordset().AddNew(fields, values, error))
            Raise(error);
        return 1;
    });
}

int VyxAdo::Update(const _variant_t& fields, const _variant_t& values)
{
    return Trap(L"VyxAdo::Update", true, __LINE__, [&] {
        db::Error error;
        if (!LiveRecordset().Update(fields, values, error))
            Raise(error);
        return 1;
    });
}

int VyxAdo::Delete(AffectEnum)
{
    return Trap(L"VyxAdo::Delete", true, __LINE__, [&] {
        db::Error error;
        if (!LiveRecordset().Delete(error))
            Raise(error);
        return 1;
    });
}

int VyxAdo::SetRowValue(_variant_t& values)
{
    _variant_t names;
    GetFieldList(names);
    return AddNew(names, values);
}
