// Database access for the clinical programs: one connection, one current recordset and one
// command. Every failure becomes a log entry (category "ADO") and a 0 result. Connection
// strings name an SQLite file (the Jet provider's strings) or a PostgreSQL server; values are
// always bound, and a password is kept only sealed.
#pragma once

#include "utility/SaltrekExport.h"

#include "common/VyxLog.h"

#include "base/Bstr.h"
#include "base/OleDateTime.h"
#include "base/StringArray.h"
#include "base/Variant.h"

#include <memory>
#include <vector>

namespace db {
class Connection;
class Recordset;
class Command;
struct Error;
} // namespace db

enum DataTypeEnum : int { adEmpty = 0, adSmallInt = 2, adInteger = 3, adDouble = 5, adDate = 7, adBSTR = 8,
                          adBoolean = 11, adDecimal = 14, adBigInt = 20, adBinary = 128, adVarWChar = 202,
                          adLongVarBinary = 205 };
enum ParameterDirectionEnum : int { adParamUnknown = 0, adParamInput = 1, adParamOutput = 2,
                                    adParamInputOutput = 3, adParamReturnValue = 4 };
enum CursorTypeEnum : int { adOpenUnspecified = -1, adOpenForwardOnly = 0, adOpenKeyset = 1, adOpenDynamic = 2,
                            adOpenStatic = 3 };
enum LockTypeEnum : int { adLockUnspecified = -1, adLockReadOnly = 1, adLockPessimistic = 2,
                          adLockOptimistic = 3, adLockBatchOptimistic = 4 };
enum SchemaEnum : int { adSchemaCharacterSets = 2, adSchemaTables = 20 };
enum AffectEnum : int { adAffectCurrent = 1 };
constexpr int adFldLong = 0x80;

class SALTREK_EXPORT VyxAdo : public VyxLog {
public:
    VyxAdo(VyxLog* parent = nullptr, int inheritPrefix = 1, LPCTSTR prefix = nullptr);
    ~VyxAdo() override;
    VyxAdo& operator=(const VyxAdo& other);

    int Connect(LPCTSTR connectionString);
    int Connect(LPCTSTR connectionString, LPCTSTR userId, LPCTSTR password);
    int ConnectMDB(LPCTSTR path, LPCTSTR password);
    int Reconnect();
    int Clone(VyxAdo& other);
    void Disconnect();
    int IsConnected() const;

    int ExecuteSQL(LPCTSTR statement);
    int ExecuteSQL(const _bstr_t& statement);
    int CreateCommand();
    void CloseCommand();
    int IsCommandCreated() const { return m_pCommand ? 1 : 0; }
    int AppendParam(LPCTSTR name, DataTypeEnum type, ParameterDirectionEnum direction, LONG size,
                    const _variant_t& value);
    // The same taking over a value the caller gives up (a temporary): its text is not copied.
    int AppendParam(LPCTSTR name, DataTypeEnum type, ParameterDirectionEnum direction, LONG size,
                    _variant_t&& value);
    void ClearParam();
    LONG GetParamCount() const;
    int GetParamValue(LONG index, _variant_t& value);
    int IsOupputParam(LONG index);
    int ExecuteStoreProc(LPCTSTR procedure);
    int ExecuteBindingQuery(LPCTSTR statement);

    int BeginTrans();
    int CommitTrans();
    int Rollback();

    // Recordsets.
    int OpenRecordset(LPCTSTR source, CursorTypeEnum cursor, LockTypeEnum lock);
    int OpenTable(LPCTSTR table, CursorTypeEnum cursor, LockTypeEnum lock);
    int OpenSchema(SchemaEnum schema, const _variant_t& restrictions, const _variant_t& schemaId);
    int OpenSchema_Table(LPCTSTR type, LPCTSTR name, LPCTSTR schema, LPCTSTR catalog);
    int OpenSchema_CharecterSets(LPCTSTR name, LPCTSTR schema, LPCTSTR catalog);
    void CloseRecordset();
    int IsRecordsetOpened() const;
    int IsBOF() const;
    int IsEOF() const;
    int MoveFirst();
    int MovePrevious();
    int MoveNext();
    int MoveLast();
    LONGLONG GetRecordCount();
    LONG GetFieldCount();
    LONG GetFieldList(_variant_t& names);
    LONG GetFieldList(CStringArray& names);
    int GetRowValue(_variant_t& row);
    int AddNew(const _variant_t& fields, const _variant_t& values);
    int Update(const _variant_t& fields, const _variant_t& values);
    int Delete(AffectEnum affect);
    int SetRowValue(_variant_t& values);

    // Field values.
    int GetFieldValue(_variant_t index, _variant_t& value);
    int SetFieldValue(_variant_t index, _variant_t value);
    int GetFieldValueByIndex(LONG index, _variant_t& value);
    int GetFieldValueByIndex(LONG index, CString& value);
    int GetFieldValueByIndex(LONG index, long& value);
    int GetFieldValueByIndex(LONG index, double& value);
    int GetFieldValueByIndex(LONG index, DECIMAL& value);
    int GetFieldValueByIndex(LONG index, COleDateTime& value);
    int GetFieldValueByName(LPCTSTR name, _variant_t& value);
    int GetFieldValueByName(LPCTSTR name, CString& value);
    int GetFieldValueByName(LPCTSTR name, long& value);
    int GetFieldValueByName(LPCTSTR name, double& value);
    int GetFieldValueByName(LPCTSTR name, DECIMAL& value);
    int GetFieldValueByName(LPCTSTR name, COleDateTime& value);
    int SetFieldValueByIndex(LONG index, const _variant_t& value);
    int SetFieldValueByIndex(LONG index, const CString& value);
    int SetFieldValueByIndex(LONG index, long value);
    int SetFieldValueByIndex(LONG index, double value);
    int SetFieldValueByIndex(LONG index, const DECIMAL& value);
    int SetFieldValueByIndex(LONG index, const COleDateTime& value);
    int SetFieldValueByName(LPCTSTR name, const _variant_t& value);
    int SetFieldValueByName(LPCTSTR name, const CString& value);
    int SetFieldValueByName(LPCTSTR name, long value);
    int SetFieldValueByName(LPCTSTR name, double value);
    int SetFieldValueByName(LPCTSTR name, const DECIMAL& value);
    int SetFieldValueByName(LPCTSTR name, const COleDateTime& value);

    static HRESULT VariantChangeType(_variant_t& target, VARTYPE type, const _variant_t* source);
    static int VariantToString(const _variant_t& value, CString& text);
    static int VariantToLong(const _variant_t& value, long& number);
    static int VariantToDouble(const _variant_t& value, double& number);
    static int VariantToBool(const _variant_t& value, int& flag);
    static int VariantToDecimal(const _variant_t& value, DECIMAL& number);

    int BlobToFile(_variant_t index, LPCTSTR path);
    int BlobToFile(LONG index, LPCTSTR path);
    int BlobToFile(LPCTSTR name, LPCTSTR path);
    int FileToBlob(_variant_t index, LPCTSTR path);
    int FileToBlob(LONG index, LPCTSTR path);
    int FileToBlob(LPCTSTR name, LPCTSTR path);

    std::shared_ptr<db::Connection>& GetConnection() { return m_pConnection; }
    std::shared_ptr<db::Recordset>& GetRecordset() { return m_pRecordset; }
    std::shared_ptr<db::Command>& GetCommand() { return m_pCommand; }
    // Without any password: it is kept sealed and never handed out.
    const CString& GetConnectionString() const { return m_strConnectionString; }
    const CString& GetConnectionID() const { return m_strID; }
    const CString& GetConnectionPassword() const { return m_strNoPassword; }

protected:
    void CheckDisconnect(HRESULT code);

private:
    template <typename Body>
    int Trap(const wchar_t* function, bool checkDisconnect, int line, Body body);
    template <typename Body, typename Cleanup>
    int Trap(const wchar_t* function, bool checkDisconnect, int line, Body body, Cleanup cleanup);
    [[noreturn]] static void Raise(const db::Error& error);
    db::Connection& Live() const;
    db::Recordset& LiveRecordset() const;
    int Run(LPCTSTR statement, bool withParameters, const wchar_t* function);
    int OpenSource(LPCTSTR source, bool table, CursorTypeEnum cursor, LockTypeEnum lock, const wchar_t* function);
    int Move(int which);
    int FieldOf(const _variant_t& index) const;
    const _variant_t* PeekFieldValue(const _variant_t& index);
    // The same for a position or a name as the caller gives it: no variant is made to find it.
    const _variant_t* PeekFieldValue(LONG index);
    const _variant_t* PeekFieldValue(LPCTSTR name);

    std::shared_ptr<db::Connection> m_pConnection;
    std::shared_ptr<db::Recordset> m_pRecordset;
    std::shared_ptr<db::Command> m_pCommand;
    std::vector<const VARIANT*> m_boundValues;
    CString m_strConnectionString;
    CString m_strID;
    CString m_strPassword;  // sealed form
    CString m_strNoPassword;
};
