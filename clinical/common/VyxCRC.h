// CRC-16 (0x8005) and CRC-32 (0x04C11DB7) of buffers and files, most significant bit first,
// no final XOR, continued from the caller's start value.
#pragma once

#include "common/BrevantExport.h"

#include "base/Types.h"

class BREVANT_EXPORT VyxCRC {
public:
    static WORD GetCRC16(WORD start, const void* buffer, int length);
    static DWORD GetCRC32(DWORD start, const void* buffer, int length);
    // 1 and the CRC of the whole file from 0; 0 with the CRC 0 when it cannot be opened.
    static int GetCRC16File(LPCTSTR path, WORD& crc);
    static int GetCRC32File(LPCTSTR path, DWORD& crc);

protected:
    VyxCRC() = default;
    ~VyxCRC() = default;

    static void _CreateCRC16Table();
    static void _CreateCRC32Table();

    static WORD s_TblCRC16[256];
    static int s_bInitCRC16;
    static DWORD s_TblCRC32[256];
    static int s_bInitCRC32;
};
