/*
 * Computes CRCs a byte at a time from 256-entry tables that are built on first use and then shared
 * by all callers. The buffer functions make sure their table exists and fold each byte into the
 * running value. The file functions feed them block by block, passing each result on as the next
 * start value.
 */
#include "common/VyxCRC.h"

#include "base/File.h"

#include <atomic>

WORD VyxCRC::s_TblCRC16[256];
int VyxCRC::s_bInitCRC16 = 0;
DWORD VyxCRC::s_TblCRC32[256];
int VyxCRC::s_bInitCRC32 = 0;

namespace {

constexpr UINT kCrcFileBlock = 4096;

// Two first callers may both build a table; the flag is published only after the table.
int TableReady(const int& flag)
{
    // Acquire pairs with the release in PublishTable: a thread that reads 1 here also sees all 256
    // entries.
    return std::atomic_ref<const int>(flag).load(std::memory_order_acquire);
}

void PublishTable(int& flag)
{
    std::atomic_ref<int>(flag).store(1, std::memory_order_release);
}

template <typename Crc, typename Fold>
int CrcOfFile(LPCTSTR path, Crc& crc, Fold fold)
{
    // Set before the open, so a failure leaves 0. An empty file gives the CRC 0 too, but returns
    // 1.
    crc = 0;
    CFile file;
    if (!path || !file.Open(path, CFile::modeRead | CFile::shareExclusive))
        return 0;
    unsigned char block[kCrcFileBlock];
    // The CRC is carried from block to block, so the block size does not affect the result.
    for (UINT got = file.Read(block, kCrcFileBlock); got > 0; got = file.Read(block, kCrcFileBlock))
        crc = fold(crc, block, static_cast<int>(got));
    file.Close();
    return 1;
}

} // namespace

void VyxCRC::_CreateCRC16Table()
{
    if (TableReady(s_bInitCRC16))
        return;
    for (unsigned i = 0; i < 256; ++i) {
        // The index starts in the top byte and is shifted out bit by bit. For i = 1, seven shifts
        // turn 0x0100 into 0x8000, and the eighth drops that bit and leaves 0x8005.
        WORD value = static_cast<WORD>(i << 8);
        for (int bit = 0; bit < 8; ++bit)
            value = static_cast<WORD>((value & 0x8000) ? (value << 1) ^ 0x8005 : value << 1);
        s_TblCRC16[i] = value;
    }
    PublishTable(s_bInitCRC16);
}

void VyxCRC::_CreateCRC32Table()
{
    if (TableReady(s_bInitCRC32))
        return;
    for (unsigned i = 0; i < 256; ++i) {
        DWORD value = static_cast<DWORD>(i) << 24;
        for (int bit = 0; bit < 8; ++bit)
            value = (value & 0x80000000u) ? (value << 1) ^ 0x04C11DB7u : value << 1;
        s_TblCRC32[i] = value;
    }
    PublishTable(s_bInitCRC32);
}

WORD VyxCRC::GetCRC16(WORD start, const void* buffer, int length)
{
    // An empty piece returns the start value, so it does not disturb a chained CRC.
    if (length < 1 || !buffer)
        return start;
    _CreateCRC16Table();
    const auto* bytes = static_cast<const unsigned char*>(buffer);
    WORD crc = start;
    // The CRC's top byte and the data byte pick the entry. From 0, byte 0x01 gives 0x8005; byte
    // 0x80 then picks entry 0 and gives 0x0500.
    for (int i = 0; i < length; ++i)
        crc = static_cast<WORD>((crc << 8) ^ s_TblCRC16[((crc >> 8) ^ bytes[i]) & 0xFF]);
    return crc;
}

DWORD VyxCRC::GetCRC32(DWORD start, const void* buffer, int length)
{
    if (length < 1 || !buffer)
        return start;
    _CreateCRC32Table();
    const auto* bytes = static_cast<const unsigned char*>(buffer);
    DWORD crc = start;
    for (int i = 0; i < length; ++i)
        crc = (crc << 8) ^ s_TblCRC32[((crc >> 24) ^ bytes[i]) & 0xFF];
    return crc;
}

int VyxCRC::GetCRC16File(LPCTSTR path, WORD& crc)
{
    return CrcOfFile(path, crc, [](WORD c, const void* b, int n) { return GetCRC16(c, b, n); });
}

int VyxCRC::GetCRC32File(LPCTSTR path, DWORD& crc)
{
    return CrcOfFile(path, crc, [](DWORD c, const void* b, int n) { return GetCRC32(c, b, n); });
}
