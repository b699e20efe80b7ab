// Settings below one base key of the current user's registry. The object keeps a current key
// path and the stack of paths moved through; it never keeps a key open. Statuses are the
// system's error numbers, with 87 for a missing root or a blank name, 6 without a base and 5
// for a move back from the base.
#pragma once

#include "common/BrevantExport.h"

#include "base/CString.h"
#include "base/Registry.h"
#include "base/StringArray.h"

class BREVANT_EXPORT VyxRegistry {
public:
    VyxRegistry();
    VyxRegistry(HKEY root, LPCTSTR path);
    // Below the current user's "Software\".
    explicit VyxRegistry(LPCTSTR path);
    virtual ~VyxRegistry();

    LONG SetRegistry(HKEY root, LPCTSTR path);
    LONG SetRegistry(LPCTSTR path);
    int IsAvailable() const { return m_hRoot != nullptr; }
    const CString& GetCurrentPath() const { return m_strPath; }

    LONG MoveToSub(LPCTSTR subKey);
    LONG CreateSub(LPCTSTR subKey, int move);
    LONG MoveToBack();
    LONG MoveToHome();
    LONG DeleteSub(LPCTSTR subKey);
    LONG DelRegistry();

    static LONG OpenKey(HKEY root, LPCTSTR path, HKEY& key, int create);
    static LONG DeleteKey(HKEY root, LPCTSTR path, int withSubKeys);

    // A null value name is the key's default value.
    CString ReadString(LPCTSTR subKey, LPCTSTR name, LPCTSTR defaultValue);
    CString ReadDefault(LPCTSTR subKey);
    DWORD ReadDword(LPCTSTR subKey, LPCTSTR name, DWORD defaultValue);
    // The bytes read, or with a null buffer the value's size; 0 on any failure.
    DWORD ReadByte(LPCTSTR subKey, LPCTSTR name, BYTE* buffer, DWORD size);
    int WriteString(LPCTSTR subKey, LPCTSTR name, LPCTSTR text, int create);
    int WriteDefault(LPCTSTR subKey, LPCTSTR text);
    int WriteDword(LPCTSTR subKey, LPCTSTR name, DWORD value, int create);
    int WriteByte(LPCTSTR subKey, LPCTSTR name, const BYTE* buffer, DWORD size, int create);

private:
    CString JoinPath(LPCTSTR subKey) const;
    void Forget();
    // Opens the joined key for a value operation; null without a base or when it fails.
    HKEY OpenForValue(LPCTSTR subKey, int create) const;

    HKEY m_hRoot = nullptr;
    CString m_strPath;
    CStringArray m_PathStack;
};
