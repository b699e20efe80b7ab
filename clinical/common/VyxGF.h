// General helpers of the clinical libraries: a class of static functions only. Texts are wide,
// paths use "/" (the splitter also takes "\"), results are the clinical result codes.
#pragma once

#include "common/BrevantExport.h"
#include "common/VyxTypes.h"

#include "base/CString.h"
#include "base/CriticalSection.h"
#include "base/OleDateTime.h"
#include "base/StringArray.h"
#include "base/Variant.h"
#include "ui/WinDef.h"

#include <cstdarg>

class CFile;
class CDC;
class VyxCallBack;

class BREVANT_EXPORT VyxGF {
public:
    virtual ~VyxGF();

    // Text and numbers.
    static int IsEmpty(LPCTSTR text);
    static int GetLength(LPCTSTR text);
    static int TextCount(LPCTSTR text);
    static void Trim(CString& text);
    static CString LeftText(LPCTSTR text, int count);
    static CString RightText(LPCTSTR text, int count);
    static CString CompleteString(LPCTSTR text, int count);
    static CString AbbreviateText(LPCTSTR text, int maximum);
    static CString VertText(LPCTSTR text);
    static CString LPad(LPCTSTR text, TCHAR pad, int width);
    static CString RPad(LPCTSTR text, TCHAR pad, int width);
    static CString ExtractNumber(const CString& text);
    static CString CommaString(const CString& text);
    static CString CommaString(LONGLONG number);
    static int IsInteger(LPCTSTR text, int allowSign, int resultForEmpty);
    static int IsDecimal(LPCTSTR text, int allowSign, int resultForEmpty);
    static int StringToInt(LPCTSTR text);
    static double StringToDouble(LPCTSTR text);
    static int StringToBool(LPCTSTR text);
    static int ValidValue(int value, int minimum, int maximum, int defaultValue);
    static int FlagCheck(DWORD flags, DWORD mask);
    static CString GetCapacityString(ULONGLONG bytes);
    static CString RandomString(LPCTSTR charSet, int length);
    static int CompareLike(CString text, CString pattern, int caseSensitive);
    static int SplitText(LPCTSTR text, LPCTSTR separator, int tokenMode, CStringArray& parts);
    static int SplitCmdLine(LPCTSTR commandLine, CStringArray& arguments);
    static int FindString(const CStringArray& array, LPCTSTR text, int caseSensitive);
    static void SortString(CStringArray& array, int ascending);

    // Formatting, resource strings, encodings and byte order.
    static CString FormatString(LPCTSTR format, ...);
    static CString FormatString(UINT id, ...);
    static CString FormatStringEx(HMODULE module, UINT id, ...);
    static CString GetString(UINT id);
    static CString GetStringEx(HMODULE module, UINT id);
    static CString FormatMsg(DWORD error, HMODULE module = nullptr);
    static int MultiToWide(LPCSTR text, LPWSTR buffer, int size);
    static int WideToMulti(LPCWSTR text, LPSTR buffer, int size);
    static LPWSTR MultiToWideEx(LPCSTR text);
    static LPWSTR MultiToWideEx_T(LPCWSTR text);
    static LPWSTR MultiToWideEx(const CString& text);
    static LPSTR WideToMultiEx(LPCWSTR text);
    static LPSTR WideToMultiEx_T(LPCWSTR text);
    static LPSTR WideToMultiEx(const CString& text);
    static BSTR AllocBSTR(LPCTSTR text);
    static VARIANT VariantString(LPCTSTR text);
    static VARIANT VariantString(LPTSTR text);
    static int HexToByte(TCHAR high, TCHAR low, BYTE& byte);
    static int IsHostBigEndian();
    static int InvertByte(void* buffer, int length);
    static int HostToNetwork(void* buffer, int length);
    static int NetworkToHost(void* buffer, int length);
    static int GetVersionInfo(LPCTSTR path, __Vyx_VERSION& version);
    static CString GetVersionString(__Vyx_VERSION version);
    static int ReadCStringEx(CFile& file, CString& text, int wide);
    static int WriteCStringEx(CFile& file, CString text, int wide);

    // Byte scrambler: a reversible obfuscation of texts kept in files, which protects nothing;
    // secrets are sealed with SealSecret instead.
    static int Encrypt(const void* plain, int length, void* target, int size, int seed);
    static int Decrypt(const void* scrambled, int length, void* target, int size, int seed);
    static CString EncryptForXML(CString text, int seed);
    static CString DecryptForXML(CString text, int seed);
    // Sealed secrets (AES-256-GCM, a fresh nonce per value) under the key of a file that only
    // the user may read; the sealed form is hexadecimal text. Empty or 0 on any failure,
    // including a sealed value that was changed.
    static CString SealSecret(LPCTSTR text);
    static int UnsealSecret(LPCTSTR sealed, CString& text);

    // Paths and file names.
    static void SplitPath(LPCTSTR path, CString& drive, CString& dir, CString& name, CString& ext);
    static CString ExtractDir(LPCTSTR path);
    static CString ExtractName(LPCTSTR path, int withExtension = 1);
    static CString ExtractExt(LPCTSTR path, int withPoint = 1);
    static CString ExtractDrive(LPCTSTR path);
    static void AddPathSep(CString& path);
    static void DelPathSep(CString& path);
    static CString MakePath(LPCTSTR folder, LPCTSTR name);
    static CString AbbreviatePath(LPCTSTR path, int maximum, int atLeastName);
    static CString AdjustToFileName(LPCTSTR text);
    static CString AdjustToPath(LPCTSTR text);
    static void ConvertValidFileName(CString& text);
    static void ConvertValidPathName(CString& text);
    static int IsValidFileName(LPCTSTR text);
    static int IsValidPathName(LPCTSTR path);
    static int IsNetworkPath(LPCTSTR path);
    static int IsDriveRoot(LPCTSTR path);
    static CString GetModuleName(HMODULE module = nullptr);
    static CString GetModulePath(HMODULE module = nullptr);
    static CString GetModulePathEx(HMODULE module, int fullName);
    static CString GetSystemDir();
    static CString GetSystemTempDir();
    static UINT GetDriveTypeW(LPCTSTR path);
    static int IsCDRomDrive(LPCTSTR path);
    static CString GetCDROMDrive(short index);
    static int GetDiskCapacity(LPCTSTR path, LONGLONG& total, LONGLONG& free, LONGLONG& freeForCaller);
    static CString MakeDateTimeFileName(LPCTSTR prefix, LPCTSTR middle, LPCTSTR extension);
    static CString MakeUniqueFileName(DWORD number, LPCTSTR prefix, LPCTSTR extension);

    // File and folder queries and single operations.
    static int IsFile(LPCTSTR path);
    static int IsDir(LPCTSTR path);
    static int IsExist(LPCTSTR path);
    static int IsReadOnly(LPCTSTR path);
    static LONGLONG GetFileSize(LPCTSTR path, int kilobytes = 0);
    static LONGLONG GetDirInfo(LPCTSTR folder, LPCTSTR pattern, CStringArray* folders, CStringArray* files,
                               int recursive, int* cancel);
    static LONGLONG GetDirSize(LPCTSTR folder, int kilobytes, int recursive, int* cancel);
    static int GetSubDirList(LPCTSTR folder, CStringArray* list, int recursive, int clear);
    static int GetDirFiles(LPCTSTR folder, LPCTSTR pattern, CStringArray* list, int recursive, int clear);
    static int IsDirEmpty(LPCTSTR folder);
    static int SetReadOnly(LPCTSTR path, int readOnly);
    static int SetReadOnlyDir(LPCTSTR folder, int readOnly, int includeFolder);
    static int CreateDir(LPCTSTR path);
    static int CreateFileW(LPCTSTR path, int createFolder, int overwrite);
    static int RenameFile(LPCTSTR path, LPCTSTR newName);
    static int RenameDir(LPCTSTR path, LPCTSTR newName);
    static int DeleteFileW(LPCTSTR path, int recycle);
    static int DeleteDir(LPCTSTR folder);

    // Batch copy, move and delete with progress reports.
    static int CopyFileW(LPCTSTR source, LPCTSTR target, int confirm, int createFolder, VyxCallBack* callback);
    static int CopyMulti(CStringArray& items, LPCTSTR targetFolder, LPCTSTR pattern, int confirm, VyxCallBack* callback);
    static int CopyDir(LPCTSTR source, LPCTSTR target, LPCTSTR pattern, int confirm, VyxCallBack* callback);
    static int MoveFileW(LPCTSTR source, LPCTSTR target, int confirm, VyxCallBack* callback);
    static int MoveMulti(CStringArray& items, LPCTSTR targetFolder, LPCTSTR pattern, int confirm, VyxCallBack* callback);
    static int MoveDir(LPCTSTR source, LPCTSTR target, LPCTSTR pattern, int confirm, VyxCallBack* callback);
    static int DeleteMulti(const CStringArray& items, LPCTSTR pattern, int recycle, VyxCallBack* callback);
    static int DeleteDirFiles(LPCTSTR folder, LPCTSTR pattern, int recycle, int deleteFolder, int recursive,
                              VyxCallBack* callback);
    static int CleanFile(LPCTSTR folder, LPCTSTR pattern, int days, int* cancel, int recursive, int recycle,
                         CStringArray* deleted);

    // Dates and ages.
    static COleDateTime DateFromString(CString text, int withTime);
    static CString StringFromDate(COleDateTime date, LPCTSTR format, int withTime);
    static COleDateTime CalcDate_Day(const COleDateTime& date, int days);
    static COleDateTime CalcDate_Month(const COleDateTime& date, int months);
    static COleDateTime CalcDate_Year(const COleDateTime& date, int years);
    static int CalcAgeEx(const COleDateTime& birth, const COleDateTime& reference, int& age, Vyx_AGEUNIT& unit,
                         int completedYears);
    static int CalcAge(const COleDateTime& birth, int completedYears);
    static void CalcBirth(int age, COleDateTime& from, COleDateTime& to, int completedYears);

    // Host, network and system.
    static CString GetComputerNameW();
    static CString GetUserNameW();
    static CString GetHostIP();
    static int GetCPUCount();
    static int ConnectNetDrive(LPCTSTR share, LPCTSTR user, LPCTSTR password, LPCTSTR device, DWORD& error);
    static DWORD DisconnectNetDrive(LPCTSTR name, DWORD flags, int force);
    static DWORD CheckNetDrive(LPCTSTR share, LPCTSTR user, LPCTSTR password, int disconnect);
    static CString GetUnusedDrive(int fromZ);
    static CString DWORDtoIP(DWORD value);
    static int IPtoDWORD(LPCTSTR text, DWORD& value);
    static int IsValidIP(CString text);

    // Windows and drawing.
    static void PeekMsg(MSG& message);
    static void SetForegroundWindowEx(HWND window);
    static COLORREF GetColorDark(COLORREF color, int amount);
    static COLORREF GetColorLight(COLORREF color, int amount);
    static void Draw3DFrame(CDC* dc, RECT rect, int thin, int raised);
    static RECT GetDrawRect(const RECT& area, const SIZE& size, int noEnlarge);
    static RECT CalcFitRect(const RECT& area, const RECT& item);
    static void CalcThumbnailSize(int maximum, int& width, int& height);

protected:
    static CString __FormatString(LPCTSTR format, va_list args);
    static int __CopyFile(LPCTSTR source, LPCTSTR target, VyxCallBack* callback, __Vyx_NOTIFY& notify);

    static CCriticalSection m_csResource;

private:
    VyxGF();
};
