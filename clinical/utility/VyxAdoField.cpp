#include "utility/VyxAdo.h"

#include "utility/VyxAdoTrap.h"

#include "common/VyxResult.h"

#include "base/File.h"
#include "base/FileException.h"
#include "base/SystemError.h"

#include "db/Recordset.h"

#include <cwchar>
#include <cstring>

namespace {

constexpr LONG kBlobChunk = 1024;
constexpr int kNotBlobResult = -606;

// Like _wtoi and _wtof: leading blanks and a sign, the parse stops at the first other
// character, 0 without digits; always with "." as the decimal point.
long LeadingInteger(const wchar_t* text)
{
    return static_cast<long>(std::wcstol(text, nullptr, 10));
}

double LeadingReal(const wchar_t* text)
{
    double value = 0;
    return base::ParseLeadingReal(text, value) ? value : 0;
}

} // namespace

int VyxAdo::FieldOf(const _variant_t& index) const
{
    const int field = LiveRecordset().FindField(index);
    if (field < 0)
        _com_issue_error(db::kNotFound,
                         L"Item cannot be found in the collection corresponding to the requested name or ordinal.");
    return field;
}

int VyxAdo::GetFieldValue(_variant_t index, _variant_t& value)
{
    value.Clear();
    return Trap(L"VyxAdo::GetFieldValue", false, __LINE__, [&] {
        db::Error error;
        if (!LiveRecordset().GetValue(FieldOf(index), value, error))
            Raise(error);
        return 1;
    });
}

const _variant_t* VyxAdo::PeekFieldValue(const _variant_t& index)
{
    const _variant_t* found = nullptr;
    Trap(L"VyxAdo::GetFieldValue", false, __LINE__, [&] {
        db::Error error;
        found = LiveRecordset().PeekValue(FieldOf(index), error);
        if (!found)
            Raise(error);
        return 1;
    });
    return found;
}

const _variant_t* VyxAdo::PeekFieldValue(LONG index)
{
    const _variant_t* found = nullptr;
    Trap(L"VyxAdo::GetFieldValue", false, __LINE__, [&] {
        db::Recordset& recordset = LiveRecordset();
        const int field = recordset.FieldAt(index);
        if (field < 0)
            _com_issue_error(db::kNotFound,
                             L"Item cannot be found in the collection corresponding to the requested name or ordinal.");
        db::Error error;
        if (!(found = recordset.PeekValue(field, error)))
            Raise(error);
        return 1;
    });
    return found;
}

const _variant_t* VyxAdo::PeekFieldValue(LPCTSTR name)
{
    const _variant_t* found = nullptr;
    Trap(L"VyxAdo::GetFieldValue", false, __LINE__, [&] {
        db::Recordset& recordset = LiveRecordset();
        const int field = recordset.FieldNamed(name ? name : L"");
        if (field < 0)
            _com_issue_error(db::kNotFound,
                             L"Item cannot be found in the collection corresponding to the requested name or ordinal.");
        db::Error error;
        if (!(found = recordset.PeekValue(field, error)))
            Raise(error);
        return 1;
    });
    return found;
}

int VyxAdo::SetFieldValue(_variant_t index, _variant_t value)
{
    return Trap(L"VyxAdo::SetFieldValue", true, __LINE__, [&] {
        db::Recordset& recordset = LiveRecordset();
        const int field = recordset.FindField(index);
        if (field < 0)
            return 0;
        db::Error error;
        if (!recordset.SetValue(field, value, error))
            Raise(error);
        return 1;
    });
}

namespace {

int DateOfVariant(const _variant_t& value, COleDateTime& date)
{
    if (value.vt == VT_DATE) {
        date = COleDateTime(value.date);
        date.SetStatus(COleDateTime::valid);
        return 1;
    }
    date.SetStatus(COleDateTime::null);
    return 0;
}

} // namespace

// The typed getters convert the value where the recordset keeps it: no copy of it is made.
#define VYX_ADO_TYPED_GETTERS(Form, Key, KeyType, MakeIndex)                                                   \
    int VyxAdo::Form(KeyType key, _variant_t& value) { return GetFieldValue(MakeIndex(key), value); }          \
    int VyxAdo::Form(KeyType key, CString& value)                                                               \
    {                                                                                                           \
        const _variant_t* v = PeekFieldValue(key);                                                   \
        return v ? VariantToString(*v, value) : 0;                                                              \
    }                                                                                                           \
    int VyxAdo::Form(KeyType key, long& value)                                                                  \
    {                                                                                                           \
        const _variant_t* v = PeekFieldValue(key);                                                   \
        return v ? VariantToLong(*v, value) : 0;                                                                \
    }                                                                                                           \
    int VyxAdo::Form(KeyType key, double& value)                                                                \
    {                                                                                                           \
        const _variant_t* v = PeekFieldValue(key);                                                   \
        return v ? VariantToDouble(*v, value) : 0;                                                              \
    }                                                                                                           \
    int VyxAdo::Form(KeyType key, DECIMAL& value)                                                               \
    {                                                                                                           \
        const _variant_t* v = PeekFieldValue(key);                                                   \
        return v ? VariantToDecimal(*v, value) : 0;                                                             \
    }                                                                                                           \
    int VyxAdo::Form(KeyType key, COleDateTime& value)                                                          \
    {                                                                                                           \
        const _variant_t* v = PeekFieldValue(key);                                                   \
        return v ? DateOfVariant(*v, value) : 0;                                                                \
    }

#define VYX_ADO_TYPED_SETTERS(Form, KeyType, MakeIndex)                                                              \
    int VyxAdo::Form(KeyType key, const _variant_t& value) { return SetFieldValue(MakeIndex(key), value); }          \
    int VyxAdo::Form(KeyType key, const CString& value) { return SetFieldValue(MakeIndex(key), _variant_t(value)); } \
    int VyxAdo::Form(KeyType key, long value) { return SetFieldValue(MakeIndex(key), _variant_t(value)); }           \
    int VyxAdo::Form(KeyType key, double value) { return SetFieldValue(MakeIndex(key), _variant_t(value)); }         \
    int VyxAdo::Form(KeyType key, const DECIMAL& value) { return SetFieldValue(MakeIndex(key), _variant_t(value)); } \
    int VyxAdo::Form(KeyType key, const COleDateTime& value)                                                         \
    {                                                                                                                \
        return SetFieldValue(MakeIndex(key), _variant_t(static_cast<double>(static_cast<DATE>(value))));            \
    }

static _variant_t PositionIndex(LONG index) { return _variant_t(static_cast<long>(index)); }
static _variant_t NameIndex(LPCTSTR name) { return _variant_t(name ? name : L""); }

VYX_ADO_TYPED_GETTERS(GetFieldValueByIndex, index, LONG, PositionIndex)
VYX_ADO_TYPED_GETTERS(GetFieldValueByName, name, LPCTSTR, NameIndex)
VYX_ADO_TYPED_SETTERS(SetFieldValueByIndex, LONG, PositionIndex)
VYX_ADO_TYPED_SETTERS(SetFieldValueByName, LPCTSTR, NameIndex)

HRESULT VyxAdo::VariantChangeType(_variant_t& target, VARTYPE type, const _variant_t* source)
{
    if ((source == nullptr || source == &target) && target.vt == type)
        return S_OK;
    return ::VariantChangeType(&target, source ? source : &target, 0, type);
}

int VyxAdo::VariantToString(const _variant_t& value, CString& text)
{
    if (value.vt == VT_BSTR) {
        text = value.bstrVal ? value.bstrVal : L"";
        return 1;
    }
    _variant_t copy(value);
    if (FAILED(::VariantChangeType(&copy, &copy, 0, VT_BSTR))) {
        text.Empty();
        return 0;
    }
    text = copy.bstrVal ? copy.bstrVal : L"";
    return 1;
}

int VyxAdo::VariantToLong(const _variant_t& value, long& number)
{
    // A whole number reads back as itself through its text: skip the text.
    if (value.vt == VT_I4 || value.vt == VT_I2) {
        number = value.vt == VT_I4 ? value.lVal : value.iVal;
        return 1;
    }
    CString text;
    if (!VariantToString(value, text))
        return 0;
    number = LeadingInteger(text);
    return 1;
}

int VyxAdo::VariantToDouble(const _variant_t& value, double& number)
{
    CString text;
    if (!VariantToString(value, text))
        return 0;
    number = LeadingReal(text);
    return 1;
}

int VyxAdo::VariantToBool(const _variant_t& value, int& flag)
{
    long number = 0;
    if (!VariantToLong(value, number))
        return 0;
    flag = number != 0 ? 1 : 0;
    return 1;
}

int VyxAdo::VariantToDecimal(const _variant_t& value, DECIMAL& number)
{
    _variant_t copy(value);
    if (FAILED(::VariantChangeType(&copy, &copy, 0, VT_DECIMAL))) {
        number = DECIMAL();
        return 0;
    }
    number = copy.decVal;
    return 1;
}

int VyxAdo::BlobToFile(LONG index, LPCTSTR path) { return BlobToFile(PositionIndex(index), path); }
int VyxAdo::BlobToFile(LPCTSTR name, LPCTSTR path) { return BlobToFile(NameIndex(name), path); }
int VyxAdo::FileToBlob(LONG index, LPCTSTR path) { return FileToBlob(PositionIndex(index), path); }
int VyxAdo::FileToBlob(LPCTSTR name, LPCTSTR path) { return FileToBlob(NameIndex(name), path); }

int VyxAdo::BlobToFile(_variant_t index, LPCTSTR path)
{
    CFile file;
    bool complete = false;
    const int result = Trap(L"VyxAdo::BlobToFile", true, __LINE__, [&] {
        db::Recordset& recordset = LiveRecordset();
        const int field = recordset.FindField(index);
        if (field < 0 || !recordset.Field(field).isLong) {
            SetLog_Warning(Vyx_LOGCAT_APP, VyxResult::GetResultString(kNotBlobResult), L"NOT BLOB", 1);
            return 0;
        }
        CFileException failure;
        if (!file.Open(path, CFile::modeCreate | CFile::modeWrite, &failure)) {
            SetLog(Vyx_LOG_CRITICAL, Vyx_LOGCAT_WINAPI, failure.m_lOsError,
                   VyxGF::FormatMsg(static_cast<DWORD>(failure.m_lOsError)), failure.m_strFileName.c_str(),
                   CString(__FILE__), L"VyxAdo::BlobToFile", __LINE__, 1);
            return 0;
        }
        const LONG size = recordset.ActualSize(field);
        LONG offset = 0;
        while (offset < size) {
            _variant_t chunk;
            db::Error error;
            if (!recordset.GetChunk(field, kBlobChunk, chunk, error))
                Raise(error);
            if (chunk.vt != (VT_ARRAY | VT_UI1) || !chunk.parray || chunk.parray->cElements == 0)
                break;
            const ULONG count = chunk.parray->cElements;
            file.Write(chunk.parray->pvData, count);
            offset += static_cast<LONG>(count);
        }
        file.Close();
        complete = offset >= size;
        if (!complete) {
            // A copy that ended early is no copy: it must not pass for the whole value.
            ::unlink(CStringA(path).GetString());
            SetLog(Vyx_LOG_ERROR, Vyx_LOGCAT_APP, kNotBlobResult, L"The long value ended before its recorded size.",
                   path, CString(__FILE__), L"VyxAdo::BlobToFile", __LINE__, 1);
            return 0;
        }
        return 1;
    }, [&] { file.Abort(); });
    return result;
}

int VyxAdo::FileToBlob(_variant_t index, LPCTSTR path)
{
    CFile file;
    return Trap(L"VyxAdo::FileToBlob", true, __LINE__, [&] {
        db::Recordset& recordset = LiveRecordset();
        const int field = recordset.FindField(index);
        if (field < 0 || !recordset.Field(field).isLong) {
            SetLog_Warning(Vyx_LOGCAT_APP, VyxResult::GetResultString(kNotBlobResult), L"NOT BLOB", 1);
            return 0;
        }
        CFileException failure;
        if (!file.Open(path, CFile::modeRead, &failure)) {
            SetLog(Vyx_LOG_CRITICAL, Vyx_LOGCAT_APP, failure.m_lOsError,
                   VyxGF::FormatMsg(static_cast<DWORD>(failure.m_lOsError)), failure.m_strFileName.c_str(),
                   CString(__FILE__), L"VyxAdo::FileToBlob", __LINE__, 1);
            return 0;
        }
        const ULONGLONG length = file.GetLength();
        if (length > 0x7fffffffULL)
            _com_issue_error(E_INVALIDARG, L"Files of 2 GiB or more are not stored as one value.");
        LONG offset = 0;
        while (offset < static_cast<LONG>(length)) {
            BYTE buffer[kBlobChunk];
            const UINT count = file.Read(buffer, kBlobChunk);
            if (count == 0)
                break;  // the file shrank while it was copied
            _variant_t chunk;
            SAFEARRAY* array = SafeArrayCreateVector(VT_UI1, 0, count);
            if (!array) {
                SetLog(Vyx_LOG_ERROR, Vyx_LOGCAT_WINAPI, static_cast<int>(::GetLastError()),
                       VyxGF::FormatMsg(::GetLastError()), L"Fail to allocate safe-array", CString(__FILE__),
                       L"VyxAdo::FileToBlob", __LINE__, 1);
                file.Abort();
                return 0;
            }
            std::memcpy(array->pvData, buffer, count);
            chunk.AttachArray(array, VT_UI1);
            db::Error error;
            if (!recordset.AppendChunk(recordset.FindField(index), chunk, error))
                Raise(error);
            offset += static_cast<LONG>(count);
        }
        file.Close();
        return offset >= static_cast<LONG>(length) ? 1 : 0;
    }, [&] { file.Abort(); });
}
