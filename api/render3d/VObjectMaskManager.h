// The undo store of a volume's object mask: a second copy of the whole mask for sculpt undo
// (zlib level 1 per slice in memory, or a file when memory runs short), and the backup of one
// object operation in bit 7 of the mask or in a backup file. Its files live in the per-user
// temporary folder and go when the store empties and with the store.
#pragma once

#include "api/host/CorbantExport.h"
#include "base/CString.h"

#include <cstdint>
#include <mutex>
#include <vector>

class CVDataUnit;
class CVVolumeData;
template <typename T>
class CVScatteredVolume;

class CORBANT_EXPORT CVObjectMaskManager {
public:
    using Mask = CVScatteredVolume<unsigned char>;

    explicit CVObjectMaskManager(CVDataUnit* unit);
    virtual ~CVObjectMaskManager();
    CVObjectMaskManager(const CVObjectMaskManager&) = delete;
    CVObjectMaskManager& operator=(const CVObjectMaskManager&) = delete;

    // The volume whose mask is stored: the data unit's, unless a holder answers its own.
    virtual CVVolumeData* GetVolumeData() const;

    int StoreSculptMask(Mask* mask);
    int SaveSculptUndo(Mask* mask) { return StoreSculptMask(mask); }
    int UndoSculpt(Mask* mask) { return Exchange(mask); }
    int RedoSculpt(Mask* mask) { return Exchange(mask); }
    void RemoveAll();
    int SaveObjectUndo(Mask* mask, int operation, int slot, unsigned int volumeNumber);
    int SaveOperationUndo(Mask* mask, int operation, int slot, unsigned int volumeNumber)
    {
        return SaveObjectUndo(mask, operation, slot, volumeNumber);
    }
    int UndoObject(Mask* mask, unsigned int volumeNumber);
    int UndoOperation(Mask* mask, unsigned int volumeNumber) { return UndoObject(mask, volumeNumber); }

    int GetSculptState() const { return m_sculptState; }
    int IsInFile() const { return m_inFile; }
    int GetOperation() const { return m_operation; }
    int GetBackupBit() const { return m_backupBit; }
    // Where the store keeps its files (the per-user temporary folder, "/" at the end).
    static CString StoreFolder();

private:
    using Streams = std::vector<std::vector<std::uint8_t>>;

    bool Dimensions(const Mask* mask, int& width, int& height, int& depth) const;
    // 1 in memory, 2 in the file, 0 when neither worked.
    int CompressVolume(const Mask* mask, Streams& streams, const CString& fileName);
    int UncompressVolume(Mask* mask, const Streams& streams);
    int SaveMaskFile(const Mask* mask, const CString& fileName);
    int LoadMaskFile(Mask* mask, const CString& fileName);
    int Exchange(Mask* mask);
    void CopyToBackupBit(Mask* mask, int bit);
    void SwapBackupBit(Mask* mask, int bit);
    CString FileName(const wchar_t* base) const;
    CString NumberedFileName(const wchar_t* base, unsigned int number) const;
    void FreeMasks();

    CVDataUnit* m_pUnit;
    Streams m_streams;
    int m_sculptState = 0;
    int m_inFile = 0;
    int m_operation = 0;
    int m_backupBit = -1;
    std::vector<CString> m_backupFiles;
    std::mutex m_lock;
};
