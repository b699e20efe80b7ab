#include "common/VyxRegistry.h"

#include "common/VyxGF.h"

#include <vector>

VyxRegistry::VyxRegistry() = default;

VyxRegistry::VyxRegistry(HKEY root, LPCTSTR path) { SetRegistry(root, path); }

VyxRegistry::VyxRegistry(LPCTSTR path) { SetRegistry(path); }

VyxRegistry::~VyxRegistry() = default;

void VyxRegistry::Forget()
{
    m_hRoot = nullptr;
    m_strPath.Empty();
    m_PathStack.RemoveAll();
}

CString VyxRegistry::JoinPath(LPCTSTR subKey) const
{
    if (VyxGF::IsEmpty(subKey))
        return m_strPath;
    return m_strPath + L"\\" + subKey;
}

LONG VyxRegistry::SetRegistry(HKEY root, LPCTSTR path)
{
    if (!root || VyxGF::IsEmpty(path))
        return ERROR_INVALID_PARAMETER;
    Forget();
    HKEY key = nullptr;
    const LONG status = OpenKey(root, path, key, 1);
    if (status != ERROR_SUCCESS)
        return status;
    RegCloseKey(key);
    m_hRoot = root;
    m_strPath = path;
    m_PathStack.Add(m_strPath);
    return ERROR_SUCCESS;
}

LONG VyxRegistry::SetRegistry(LPCTSTR path)
{
    if (VyxGF::IsEmpty(path))
        return ERROR_INVALID_PARAMETER;
    return SetRegistry(HKEY_CURRENT_USER, CString(L"Software\\") + path);
}

LONG VyxRegistry::MoveToSub(LPCTSTR subKey)
{
    if (!IsAvailable())
        return ERROR_INVALID_HANDLE;
    if (VyxGF::IsEmpty(subKey))
        return ERROR_INVALID_PARAMETER;
    const CString joined = JoinPath(subKey);
    HKEY key = nullptr;
    const LONG status = OpenKey(m_hRoot, joined, key, 0);
    if (status == ERROR_SUCCESS) {
        RegCloseKey(key);
        m_strPath = joined;
        m_PathStack.Add(joined);
    }
    return status;
}

LONG VyxRegistry::CreateSub(LPCTSTR subKey, int move)
{
    if (!IsAvailable())
        return ERROR_INVALID_HANDLE;
    if (VyxGF::IsEmpty(subKey))
        return ERROR_INVALID_PARAMETER;
    HKEY key = nullptr;
    const LONG status = OpenKey(m_hRoot, JoinPath(subKey), key, 1);
    if (status == ERROR_SUCCESS) {
        RegCloseKey(key);
        if (move)
            MoveToSub(subKey);
    }
    return status;
}

LONG VyxRegistry::MoveToBack()
{
    if (!IsAvailable())
        return ERROR_INVALID_HANDLE;
    if (m_PathStack.GetSize() <= 1)
        return ERROR_ACCESS_DENIED;
    m_PathStack.RemoveAt(m_PathStack.GetUpperBound());
    m_strPath = m_PathStack[m_PathStack.GetUpperBound()];
    return ERROR_SUCCESS;
}

LONG VyxRegistry::MoveToHome()
{
    if (!IsAvailable())
        return ERROR_INVALID_HANDLE;
    m_strPath = m_PathStack[0];
    m_PathStack.SetSize(1);
    return ERROR_SUCCESS;
}

LONG VyxRegistry::DeleteSub(LPCTSTR subKey)
{
    if (!IsAvailable())
        return ERROR_INVALID_HANDLE;
    if (VyxGF::IsEmpty(subKey))
        return ERROR_INVALID_PARAMETER;
    return DeleteKey(m_hRoot, JoinPath(subKey), 1);
}

LONG VyxRegistry::DelRegistry()
{
    if (!IsAvailable())
        return ERROR_INVALID_HANDLE;
    const LONG status = DeleteKey(m_hRoot, m_strPath, 1);
    m_hRoot = nullptr;
    m_strPath.Empty();
    return status;
}

LONG VyxRegistry::OpenKey(HKEY root, LPCTSTR path, HKEY& key, int create)
{
    key = nullptr;
    if (!root || VyxGF::IsEmpty(path))
        return ERROR_INVALID_PARAMETER;
    const LONG status = RegOpenKeyExW(root, path, 0, KEY_ALL_ACCESS, &key);
    if (status == ERROR_SUCCESS || !create)
        return status;
    DWORD disposition = 0;
    return RegCreateKeyExW(root, path, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &key,
                           &disposition);
}

LONG VyxRegistry::DeleteKey(HKEY root, LPCTSTR path, int withSubKeys)
{
    if (!root || VyxGF::IsEmpty(path))
        return ERROR_INVALID_PARAMETER;
    if (!withSubKeys)
        return RegDeleteKeyW(root, path);
    HKEY key = nullptr;
    LONG status = RegOpenKeyExW(root, path, 0, KEY_ALL_ACCESS, &key);
    if (status != ERROR_SUCCESS)
        return status;
    DWORD subKeys = 0;
    DWORD longest = 0;
    status = RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, &subKeys, &longest, nullptr, nullptr, nullptr, nullptr,
                              nullptr, nullptr);
    if (status != ERROR_SUCCESS) {
        RegCloseKey(key);
        return status;
    }
    std::vector<wchar_t> name(longest + 1);
    while (subKeys > 0) {
        DWORD length = static_cast<DWORD>(name.size());
        if (RegEnumKeyExW(key, 0, name.data(), &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
            break;
        if (DeleteKey(root, CString(path) + L"\\" + name.data(), 1) != ERROR_SUCCESS)
            break;
        if (RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, &subKeys, nullptr, nullptr, nullptr, nullptr, nullptr,
                             nullptr, nullptr) != ERROR_SUCCESS)
            break;
    }
    RegCloseKey(key);
    return RegDeleteKeyW(root, path);
}

HKEY VyxRegistry::OpenForValue(LPCTSTR subKey, int create) const
{
    if (!IsAvailable())
        return nullptr;
    HKEY key = nullptr;
    return OpenKey(m_hRoot, JoinPath(subKey), key, create) == ERROR_SUCCESS ? key : nullptr;
}

CString VyxRegistry::ReadString(LPCTSTR subKey, LPCTSTR name, LPCTSTR defaultValue)
{
    CString result = defaultValue;
    HKEY key = OpenForValue(subKey, 0);
    if (!key)
        return result;
    // The size first, so that a text of any length is read whole.
    DWORD type = 0;
    DWORD size = 0;
    if (RegQueryValueExW(key, name, nullptr, &type, nullptr, &size) == ERROR_SUCCESS && size > 0) {
        std::vector<wchar_t> text(size / sizeof(wchar_t) + 1, 0);
        DWORD room = static_cast<DWORD>((text.size() - 1) * sizeof(wchar_t));
        if (RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(text.data()), &room) == ERROR_SUCCESS)
            result = text.data();
    }
    RegCloseKey(key);
    return result;
}

CString VyxRegistry::ReadDefault(LPCTSTR subKey) { return ReadString(subKey, nullptr, L""); }

DWORD VyxRegistry::ReadDword(LPCTSTR subKey, LPCTSTR name, DWORD defaultValue)
{
    if (VyxGF::IsEmpty(name))
        return defaultValue;
    HKEY key = OpenForValue(subKey, 0);
    if (!key)
        return defaultValue;
    DWORD value = 0;
    DWORD size = sizeof(value);
    DWORD type = 0;
    const LONG status = RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size);
    RegCloseKey(key);
    return status == ERROR_SUCCESS && size == sizeof(value) ? value : defaultValue;
}

DWORD VyxRegistry::ReadByte(LPCTSTR subKey, LPCTSTR name, BYTE* buffer, DWORD size)
{
    if ((buffer && size == 0) || VyxGF::IsEmpty(name))
        return 0;
    HKEY key = OpenForValue(subKey, 0);
    if (!key)
        return 0;
    DWORD type = 0;
    DWORD length = size;
    const LONG status = RegQueryValueExW(key, name, nullptr, &type, buffer, &length);
    RegCloseKey(key);
    return status == ERROR_SUCCESS ? length : 0;
}

int VyxRegistry::WriteString(LPCTSTR subKey, LPCTSTR name, LPCTSTR text, int create)
{
    HKEY key = OpenForValue(subKey, create);
    if (!key)
        return 0;
    const CString value = text;
    const auto bytes = static_cast<DWORD>((value.GetLength() + 1) * sizeof(wchar_t));
    const LONG status = RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.GetString()), bytes);
    RegCloseKey(key);
    return status == ERROR_SUCCESS ? 1 : 0;
}

int VyxRegistry::WriteDefault(LPCTSTR subKey, LPCTSTR text) { return WriteString(subKey, nullptr, text, 0); }

int VyxRegistry::WriteDword(LPCTSTR subKey, LPCTSTR name, DWORD value, int create)
{
    if (VyxGF::IsEmpty(name))
        return 0;
    HKEY key = OpenForValue(subKey, create);
    if (!key)
        return 0;
    const LONG status = RegSetValueExW(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof(value));
    RegCloseKey(key);
    return status == ERROR_SUCCESS ? 1 : 0;
}

int VyxRegistry::WriteByte(LPCTSTR subKey, LPCTSTR name, const BYTE* buffer, DWORD size, int create)
{
    if ((!buffer && size == 0) || VyxGF::IsEmpty(name))
        return 0;
    HKEY key = OpenForValue(subKey, create);
    if (!key)
        return 0;
    const LONG status = RegSetValueExW(key, name, 0, REG_BINARY, buffer, size);
    RegCloseKey(key);
    return status == ERROR_SUCCESS ? 1 : 0;
}
