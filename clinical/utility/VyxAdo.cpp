#include "utility/VyxAdo.h"

#include "utility/VyxAdoTrap.h"

#include "common/VyxGF.h"

#include "db/Command.h"
#include "db/Connection.h"
#include "db/ConnectionString.h"
#include "db/Recordset.h"

namespace {

// Keys whose values are passwords: never stored in the kept connection string.
const wchar_t* const kPasswordKeys[] = {L"Password", L"Pwd", L"Jet OLEDB:Database Password"};

// Compares without measuring the caller's text first: the names are short.
bool ParameterNameIs(const std::wstring& kept, const wchar_t* name)
{
    size_t i = 0;
    for (; i < kept.size(); ++i)
        if (kept[i] != name[i] || name[i] == L'\0')
            return false;
    return name[i] == L'\0';
}

} // namespace

VyxAdo::VyxAdo(VyxLog* parent, int inheritPrefix, LPCTSTR prefix) : VyxLog(parent, inheritPrefix, prefix) {}

VyxAdo::~VyxAdo()
{
    try {
        Disconnect();
    } catch (...) {
        // Nothing may leave a destructor; the objects are released below either way.
    }
}

VyxAdo& VyxAdo::operator=(const VyxAdo& other)
{
    if (this != &other) {
        m_pConnection = other.m_pConnection;
        m_pRecordset = other.m_pRecordset;
        m_pCommand = other.m_pCommand;
        m_strConnectionString = other.m_strConnectionString;
        m_strID = other.m_strID;
        m_strPassword = other.m_strPassword;
        VyxLog::operator=(other);
    }
    return *this;
}

void VyxAdo::Raise(const db::Error& error)
{
    _com_issue_error(error.code, CString(error.text.c_str()));
}

db::Connection& VyxAdo::Live() const
{
    if (!m_pConnection)
        _com_issue_error(E_POINTER);
    return *m_pConnection;
}

db::Recordset& VyxAdo::LiveRecordset() const
{
    if (!m_pRecordset)
        _com_issue_error(E_POINTER);
    return *m_pRecordset;
}

int VyxAdo::Connect(LPCTSTR connectionString)
{
    return Connect(connectionString, L"", L"");
}

int VyxAdo::Connect(LPCTSTR connectionString, LPCTSTR userId, LPCTSTR password)
{
    return Trap(L"VyxAdo::Connect", false, __LINE__, [&] {
        Disconnect();
        db::ConnectionString pairs;
        pairs.Parse(connectionString ? connectionString : L"");
        std::wstring secret = password ? password : L"";
        for (const wchar_t* key : kPasswordKeys) {
            if (secret.empty())
                secret = pairs.Get(key);
            pairs.Remove(key);
        }
        db::Error error;
        std::unique_ptr<db::Connection> connection =
            db::Connection::Open(connectionString ? connectionString : L"", userId ? userId : L"", secret, error);
        if (!connection) {
            Disconnect();
            Raise(error);
        }
        const CString sealed = secret.empty() ? CString() : VyxGF::SealSecret(secret.c_str());
        if (!secret.empty() && sealed.IsEmpty())
            _com_issue_error(E_FAIL, L"The password could not be sealed.");
        m_pConnection = std::move(connection);
        m_strConnectionString = pairs.ToString().c_str();
        m_strID = userId ? userId : L"";
        m_strPassword = sealed;
        return 1;
    }, [&] { Disconnect(); });
}

int VyxAdo::ConnectMDB(LPCTSTR path, LPCTSTR password)
{
    // Built from pairs, each value quoted as needed: a ";" in a path or password stays inside it.
    db::ConnectionString pairs;
    pairs.Set(L"Provider", L"Microsoft.Jet.OLEDB.4.0");
    pairs.Set(L"Persist Security Info", L"False");
    pairs.Set(L"Data Source", path ? path : L"");
    pairs.Set(L"Jet OLEDB:Database Password", password ? password : L"");
    return Connect(pairs.ToString().c_str()) ? 1 : 0;
}

int VyxAdo::Reconnect()
{
    CString password;
    if (!m_strPassword.IsEmpty() && !VyxGF::UnsealSecret(m_strPassword, password)) {
        SetLog(Vyx_LOG_ERROR, Vyx_LOGCAT_ADO, E_FAIL, L"The kept password could not be unsealed.", L"Reconnect",
               CString(__FILE__), L"VyxAdo::Reconnect", __LINE__, 1);
        return 0;
    }
    const CString text = m_strConnectionString, id = m_strID, sealed = m_strPassword;
    const int result = Connect(text, id, password);
    if (result)
        m_strPassword = sealed;
    return result;
}

int VyxAdo::Clone(VyxAdo& other)
{
    if (!other.IsConnected()) {
        SetLog_Warning(Vyx_LOGCAT_ADO, L"Source ADO must be connected", L"Clone", 0);
        return 0;
    }
    CString password;
    if (!other.m_strPassword.IsEmpty() && !VyxGF::UnsealSecret(other.m_strPassword, password))
        return 0;
    const CString text = other.m_strConnectionString, id = other.m_strID;
    return Connect(text, id, password);
}

void VyxAdo::Disconnect()
{
    CloseRecordset();
    CloseCommand();
    if (m_pConnection && m_pConnection->IsOpen())
        m_pConnection->Close();
    m_pConnection.reset();
}

int VyxAdo::IsConnected() const
{
    return m_pConnection && m_pConnection->IsOpen() ? 1 : 0;
}

void VyxAdo::CheckDisconnect(HRESULT code)
{
    if (code == E_FAIL && m_pConnection)
        m_pConnection.reset();
}

int VyxAdo::ExecuteSQL(LPCTSTR statement)
{
    return Run(statement, false, L"VyxAdo::ExecuteSQL");
}

int VyxAdo::ExecuteSQL(const _bstr_t& statement)
{
    return Run(static_cast<const wchar_t*>(statement), false, L"VyxAdo::ExecuteSQL");
}

int VyxAdo::ExecuteBindingQuery(LPCTSTR statement)
{
    return Run(statement, true, L"VyxAdo::ExecuteBindingQuery");
}

int VyxAdo::ExecuteStoreProc(LPCTSTR procedure)
{
    // Stored procedures run as a call with every parameter bound; the name is quoted.
    return Trap(L"VyxAdo::ExecuteStoreProc", true, __LINE__, [&] {
        if (!m_pCommand)
            _com_issue_error(E_POINTER);
        std::wstring call = L"SELECT * FROM " + db::Connection::QuoteIdentifier(procedure ? procedure : L"") + L"(";
        bool first = true;
        for (const auto& parameter : *m_pCommand)
            if (parameter.direction == db::kParamInput || parameter.direction == db::kParamInputOutput) {
                call += first ? L"?" : L", ?";
                first = false;
            }
        call += L")";
        if (!Run(call.c_str(), true, L"VyxAdo::ExecuteStoreProc"))
            return 0;
        // Output parameters take the values of the call's first row: a column of the
        // parameter's name, else the next column in order.
        if (!m_pRecordset || m_pRecordset->AtEOF() || m_pRecordset->AtBOF())
            return 1;
        int next = 0;
        for (auto& parameter : *m_pCommand) {
            if (parameter.direction == db::kParamInput || parameter.direction == db::kParamUnknown)
                continue;
            int field = m_pRecordset->FindField(_variant_t(parameter.name.c_str()));
            if (field < 0)
                field = next < m_pRecordset->FieldCount() ? next : -1;
            next = field + 1;
            db::Error error;
            if (field >= 0 && !m_pRecordset->GetValue(field, parameter.value, error))
                Raise(error);
        }
        return 1;
    });
}

int VyxAdo::Run(LPCTSTR statement, bool withParameters, const wchar_t* function)
{
    return Trap(function, true, __LINE__, [&] {
        db::Connection& connection = Live();
        // The parameters' own values are bound: none is copied for the run.
        std::vector<const VARIANT*>& values = m_boundValues;
        values.clear();
        if (withParameters) {
            if (!m_pCommand)
                _com_issue_error(E_POINTER);
            for (const auto& parameter : *m_pCommand)
                if (parameter.direction == db::kParamInput || parameter.direction == db::kParamInputOutput)
                    values.push_back(&parameter.value);
        }
        db::Rows rows;
        db::Error error;
        if (!connection.ExecuteBound(statement ? statement : L"", values, &rows, error))
            Raise(error);
        if (rows.hasColumns) {
            CloseRecordset();
            m_pRecordset = std::make_shared<db::Recordset>(m_pConnection, std::move(rows), std::wstring(),
                                                           db::kStatic, db::kReadOnly);
        }
        return 1;
    });
}

int VyxAdo::CreateCommand()
{
    return Trap(L"VyxAdo::CreateCommand", false, __LINE__, [&] {
        CloseCommand();
        Live();
        m_pCommand = std::make_shared<db::Command>();
        return 1;
    }, [&] { CloseCommand(); });
}

void VyxAdo::CloseCommand()
{
    if (m_pCommand) {
        ClearParam();
        m_pCommand.reset();
    }
}

int VyxAdo::AppendParam(LPCTSTR name, DataTypeEnum type, ParameterDirectionEnum direction, LONG size,
                        const _variant_t& value)
{
    _variant_t copy;
    if (!Trap(L"VyxAdo::AppendParam", false, __LINE__, [&] {
            copy = value;
            return 1;
        }))
        return 0;
    return AppendParam(name, type, direction, size, std::move(copy));
}

int VyxAdo::AppendParam(LPCTSTR name, DataTypeEnum type, ParameterDirectionEnum direction, LONG size,
                        _variant_t&& value)
{
    return Trap(L"VyxAdo::AppendParam", false, __LINE__, [&] {
        if (!m_pCommand)
            _com_issue_error(E_POINTER);
        db::Parameter& parameter = m_pCommand->Append();
        // A slot filled again with the same name (one row after the other) keeps it as it is.
        const wchar_t* wanted = name ? name : L"";
        if (!ParameterNameIs(parameter.name, wanted))
            parameter.name = wanted;
        parameter.type = type;
        parameter.direction = direction;
        parameter.size = size;
        // The slot's value was cleared with the others: the caller's is taken as it stands.
        if (parameter.value.vt == VT_EMPTY) {
            static_cast<VARIANT&>(parameter.value) = value;
            value.vt = VT_EMPTY;
        } else {
            parameter.value = std::move(value);
        }
        return 1;
    });
}

void VyxAdo::ClearParam()
{
    if (!m_pCommand)
        _com_issue_error(E_POINTER);
    m_pCommand->Clear();
}

LONG VyxAdo::GetParamCount() const
{
    if (!m_pCommand)
        _com_issue_error(E_POINTER);
    return static_cast<LONG>(m_pCommand->size());
}

int VyxAdo::GetParamValue(LONG index, _variant_t& value)
{
    return Trap(L"VyxAdo::GetParamValue", false, __LINE__, [&] {
        if (!m_pCommand)
            _com_issue_error(E_POINTER);
        if (index < 0 || index >= GetParamCount())
            _com_issue_error(db::kNotFound, L"Item cannot be found in the collection.");
        value = (*m_pCommand)[static_cast<size_t>(index)].value;
        return 1;
    });
}

int VyxAdo::IsOupputParam(LONG index)
{
    return Trap(L"VyxAdo::IsOupputParam", false, __LINE__, [&] {
        if (!m_pCommand)
            _com_issue_error(E_POINTER);
        if (index < 0 || index >= GetParamCount())
            _com_issue_error(db::kNotFound, L"Item cannot be found in the collection.");
        const int direction = (*m_pCommand)[static_cast<size_t>(index)].direction;
        return direction == adParamOutput || direction == adParamInputOutput ? 1 : 0;
    });
}

int VyxAdo::BeginTrans()
{
    return Trap(L"VyxAdo::BeginTrans", true, __LINE__, [&] {
        db::Error error;
        if (!Live().Execute(L"BEGIN", {}, nullptr, error))
            Raise(error);
        return 1;
    });
}

int VyxAdo::CommitTrans()
{
    return Trap(L"VyxAdo::CommitTrans", true, __LINE__, [&] {
        db::Error error;
        if (!Live().Execute(L"COMMIT", {}, nullptr, error))
            Raise(error);
        return 1;
    });
}

int VyxAdo::Rollback()
{
    return Trap(L"VyxAdo::Rollback", true, __LINE__, [&] {
        db::Error error;
        if (!Live().Execute(L"ROLLBACK", {}, nullptr, error))
            Raise(error);
        return 1;
    });
}
