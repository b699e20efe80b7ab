/*
 * Keeps copies of a volume's object mask so that edits can be undone and redone. Sculpting keeps
 * one whole mask, as compressed slices in memory or, when memory runs out, as a file;
 * StoreSculptMask fills it and Exchange swaps it with the live mask. Other operations call
 * SaveObjectUndo before the edit and UndoObject after it, using bit 7 of the mask bytes or a
 * backup file, depending on the operation. Undo swaps rather than restores, so a second call
 * brings the edit back.
 */
#include "api/render3d/VObjectMaskManager.h"

#include "api/framework/CorbantEntry.h"
#include "api/host/IXSystemInfo.h"
#include "api/host/ObjectIds.h"
#include "api/render3d/MaskSliceCodec.h"
#include "api/render3d/MaskSliceCompressor.h"
#include "api/render3d/VDataUnit.h"
#include "api/render3d/VScatteredVolume.h"
#include "api/render3d/VVolumeData.h"
#include "api/render3d/VolumeObjectParamIds.h"

#include <filesystem>
#include <fstream>
#include <new>
#include <system_error>

namespace {

namespace fs = std::filesystem;

fs::path MaskStorePath(const CString& path)
{
    return fs::path(std::wstring(static_cast<const wchar_t*>(path)));
}

// Takes the error-code form of remove, so a file that does not exist or cannot be deleted is
// passed over without an exception. Callers use it without checking that the file is there.
void RemoveMaskStoreFile(const CString& path)
{
    std::error_code error;
    fs::remove(MaskStorePath(path), error);
}

// The operations whose undo keeps one object's bit in bit 7.
bool IsBitBackupOperation(int operation)
{
    using namespace corbant;
    switch (operation) {
    case kVolObjDuplicate: case kVolObjPick: case kVolObjDelete: case kVolObjDilate:
    case kVolObjErode: case kVolObjPickB: case kVolObjTempRemove: case kVolObjTempInvert:
    case kVolObjPickC: case kVolObjUnion: case kVolObjIntersection: case kVolObjExclusiveOr:
    case kVolObjDifference: case kVolObjTempDilate: case kVolObjTempErode:
    case kVolObjTempInvertOnly: case kVolObjTempFillHoles:
        return true;
    default:
        return false;
    }
}

// These operations are undone from a file holding the whole mask instead of from a single bit.
bool IsFileBackupOperation(int operation)
{
    using namespace corbant;
    return operation == kVolObjTempCut || operation == kVolObjTempRemoveFragment;
}

} // namespace

CVObjectMaskManager::CVObjectMaskManager(CVDataUnit* unit) : m_pUnit(unit) {}

// RemoveAll drops the sculpt copy but not the per-operation backups, whose names are collected in
// m_backupFiles. A name can be listed twice; the second removal then finds nothing. The sculpt
// file names depend on the volume's ID, so m_pUnit must still be valid here.
CVObjectMaskManager::~CVObjectMaskManager()
{
    RemoveAll();
    for (const CString& file : m_backupFiles)
        RemoveMaskStoreFile(file);
}

CVVolumeData* CVObjectMaskManager::GetVolumeData() const
{
    return m_pUnit != nullptr ? m_pUnit->GetVolumeData() : nullptr;
}

// Returns the host's temporary folder, or the system's if the host gives none, ending in a slash
// so that a file name can be appended directly. If both are empty the result is empty, and names
// are then relative to the working directory.
CString CVObjectMaskManager::StoreFolder()
{
    CString folder;
    if (auto* info = GetGlobalObject<IXSystemInfo>(corbant::kGlobalSystemInfo))
        info->GetInfo(corbant::kSystemInfoTempFolder, &folder, nullptr);
    if (folder.IsEmpty()) {
        std::error_code error;
        folder = CString(fs::temp_directory_path(error).wstring().c_str());
    }
    if (!folder.IsEmpty() && folder[folder.GetLength() - 1] != L'/')
        folder += L"/";
    return folder;
}

CString CVObjectMaskManager::FileName(const wchar_t* base) const
{
    CVVolumeData* volume = GetVolumeData();
    return NumberedFileName(base, volume != nullptr ? volume->GetVolumeID() : 0);
}

CString CVObjectMaskManager::NumberedFileName(const wchar_t* base, unsigned int number) const
{
    CString name;
    name.Format(L"%s%s%u", static_cast<const wchar_t*>(StoreFolder()), base, number);
    return name;
}

// Width and height must match exactly, but the mask may have more slices than the volume. A mask
// of 128 slices on a volume of 100 passes with depth 100, and the callers then leave the last 28
// slices alone.
bool CVObjectMaskManager::Dimensions(const Mask* mask, int& width, int& height, int& depth) const
{
    CVVolumeData* volume = GetVolumeData();
    if (volume == nullptr || mask == nullptr || mask->GetFirstSlice() == nullptr)
        return false;
    volume->GetVolumeDimension(width, height, depth);
    return width == mask->GetWidth() && height == mask->GetHeight() && depth > 0 && depth <= mask->GetSliceCount();
}

void CVObjectMaskManager::FreeMasks()
{
    m_streams.clear();
    // clear alone keeps the vector's capacity; this asks for that memory back as well.
    m_streams.shrink_to_fit();
}

void CVObjectMaskManager::RemoveAll()
{
    std::lock_guard<std::mutex> hold(m_lock);
    FreeMasks();
    // With no copy stored there is nothing to delete. The names are rebuilt from the volume's
    // present ID, so this must run while the unit still holds the volume the files were written
    // for.
    if (m_inFile != 0 || m_sculptState != 0) {
        RemoveMaskStoreFile(FileName(L"ObjMask"));
        RemoveMaskStoreFile(FileName(L"ObjTempMask"));
    }
    m_sculptState = 0;
    m_inFile = 0;
}

// Writes the slices one after another with no header, which lets LoadMaskFile check a file by its
// size alone. On a 0 the file may be partly written; StoreSculptMask and Exchange delete it in
// that case.
int CVObjectMaskManager::SaveMaskFile(const Mask* mask, const CString& fileName)
{
    int width = 0, height = 0, depth = 0;
    if (!Dimensions(mask, width, height, depth))
        return 0;
    std::ofstream out(MaskStorePath(fileName), std::ios::binary | std::ios::trunc);
    for (int z = 0; z < depth && out; ++z)
        out.write(reinterpret_cast<const char*>(mask->GetSlice(z)), static_cast<std::streamsize>(mask->GetSliceBytes()));
    // Flushing before the test makes a failure to write the last buffered bytes count as well.
    out.flush();
    return out ? 1 : 0;
}

// Reads a file back into the mask and deletes it, so a stored file serves once. A missing file or
// one of the wrong size is refused before the mask is touched; a read that breaks off later has
// already replaced some slices.
int CVObjectMaskManager::LoadMaskFile(Mask* mask, const CString& fileName)
{
    int width = 0, height = 0, depth = 0;
    if (!Dimensions(mask, width, height, depth))
        return 0;
    std::error_code error;
    const std::uintmax_t size = fs::file_size(MaskStorePath(fileName), error);
    if (error || size != static_cast<std::uintmax_t>(mask->GetSliceBytes()) * static_cast<std::uintmax_t>(depth))
        return 0;
    std::ifstream in(MaskStorePath(fileName), std::ios::binary);
    for (int z = 0; z < depth && in; ++z)
        in.read(reinterpret_cast<char*>(mask->GetSlice(z)), static_cast<std::streamsize>(mask->GetSliceBytes()));
    const bool read = static_cast<bool>(in);
    // The stream is closed first because some platforms refuse to delete an open file.
    in.close();
    RemoveMaskStoreFile(fileName);
    return read ? 1 : 0;
}

// Returns 1 when the copy is in streams, 2 when it went to fileName instead, and 0 when neither
// worked. Callers need the difference to know where the copy lies.
int CVObjectMaskManager::CompressVolume(const Mask* mask, Streams& streams, const CString& fileName)
{
    int width = 0, height = 0, depth = 0;
    if (!Dimensions(mask, width, height, depth))
        return 0;
    streams.clear();
    try {
        streams.resize(static_cast<size_t>(depth));
        CMaskSliceCompressor compressor(mask->GetSliceBytes());
        for (int z = 0; z < depth; ++z) {
            if (!compressor.Compress(mask->GetSlice(z)))
                throw std::bad_alloc();
            // Kept: only the stream's own bytes.
            streams[static_cast<size_t>(z)].assign(compressor.Data(), compressor.Data() + compressor.Length());
        }
        return 1;
    } catch (const std::bad_alloc&) {
        streams.clear();
        streams.shrink_to_fit();
    }
    return SaveMaskFile(mask, fileName) != 0 ? 2 : 0;
}

int CVObjectMaskManager::UncompressVolume(Mask* mask, const Streams& streams)
{
    int width = 0, height = 0, depth = 0;
    if (!Dimensions(mask, width, height, depth))
        return 0;
    // A stream that does not inflate to a whole slice leaves that slice as it was.
    std::vector<std::uint8_t> slice(mask->GetSliceBytes());
    // Inflating into a scratch buffer keeps a half-decoded slice out of the mask.
    for (size_t z = 0; z < streams.size() && z < static_cast<size_t>(depth); ++z)
        if (maskslice::InflateMaskSlice(streams[z].data(), streams[z].size(), slice.data(), slice.size()))
            std::copy(slice.begin(), slice.end(), mask->GetSlice(static_cast<int>(z)));
    return 1;
}

int CVObjectMaskManager::StoreSculptMask(Mask* mask)
{
    int width = 0, height = 0, depth = 0;
    if (!Dimensions(mask, width, height, depth))
        return 0;
    // The old copy goes only once the new one is kept: a failed store leaves it for undo.
    Streams fresh;
    // If the copy has to go to a file, it gets the temporary name, so an existing ObjMask is not
    // overwritten before the new copy is complete.
    const int stored = CompressVolume(mask, fresh, FileName(L"ObjTempMask"));
    if (stored == 0) {
        RemoveMaskStoreFile(FileName(L"ObjTempMask"));
        return 0;
    }
    FreeMasks();
    // With the new copy in memory, a file left by an earlier store is out of date and is removed;
    // otherwise the temporary file takes its place.
    if (stored == 1) {
        m_streams = std::move(fresh);
        RemoveMaskStoreFile(FileName(L"ObjMask"));
    } else {
        std::error_code error;
        fs::rename(MaskStorePath(FileName(L"ObjTempMask")), MaskStorePath(FileName(L"ObjMask")), error);
        // The old streams are already released at this point, so the state returns to 0 and
        // Exchange will refuse to run.
        if (error) {
            RemoveMaskStoreFile(FileName(L"ObjTempMask"));
            m_sculptState = 0;
            m_inFile = 0;
            return 0;
        }
    }
    m_sculptState = 1;
    m_inFile = stored == 2 ? 1 : 0;
    return 1;
}

// Swaps the live mask with the stored copy. The state alternates between 1, set by a fresh store,
// and 2, so callers can tell undo from redo; 0 means there is nothing to swap.
int CVObjectMaskManager::Exchange(Mask* mask)
{
    int width = 0, height = 0, depth = 0;
    if (m_sculptState == 0 || !Dimensions(mask, width, height, depth))
        return 0;
    Streams current;
    // The live mask is saved first, under the temporary name, because the load below overwrites it
    // and may still need ObjMask.
    const int stored = CompressVolume(mask, current, FileName(L"ObjTempMask"));
    // Without a copy of the current mask the exchange would lose it: mask and copy stay.
    if (stored == 0) {
        RemoveMaskStoreFile(FileName(L"ObjTempMask"));
        return 0;
    }
    // m_inFile still describes the old copy here, so it must not be updated before this load.
    if (m_inFile != 0)
        LoadMaskFile(mask, FileName(L"ObjMask"));
    else
        UncompressVolume(mask, m_streams);
    FreeMasks();
    if (stored == 1) {
        m_streams = std::move(current);
        m_inFile = 0;
    } else {
        std::error_code error;
        fs::rename(MaskStorePath(FileName(L"ObjTempMask")), MaskStorePath(FileName(L"ObjMask")), error);
        m_inFile = 1;
    }
    m_sculptState = m_sculptState == 1 ? 2 : 1;
    return 1;
}

// Copies one object's bit into bit 7 and leaves bits 0 to 6 as they are. For bit 2, 0x04 becomes
// 0x84 and 0x80 becomes 0x00. Bit 7 has room for one object, so a new backup replaces the previous
// one.
void CVObjectMaskManager::CopyToBackupBit(Mask* mask, int bit)
{
    int width = 0, height = 0, depth = 0;
    if (bit < 0 || bit > 6 || !Dimensions(mask, width, height, depth))
        return;
    const size_t bytes = mask->GetSliceBytes();
    for (int z = 0; z < depth; ++z) {
        unsigned char* v = mask->GetSlice(z);
        for (size_t i = 0; i < bytes; ++i)
            v[i] = static_cast<unsigned char>((v[i] & 0x7F) | (((v[i] >> bit) & 1) << 7));
    }
}

// Exchanges the object's bit with its backup in bit 7, leaving the other objects alone. For bit 2,
// 0x81 becomes 0x05, and a second swap gives 0x81 again.
void CVObjectMaskManager::SwapBackupBit(Mask* mask, int bit)
{
    int width = 0, height = 0, depth = 0;
    if (bit < 0 || bit > 6 || !Dimensions(mask, width, height, depth))
        return;
    const unsigned char own = static_cast<unsigned char>(1u << bit);
    const size_t bytes = mask->GetSliceBytes();
    for (int z = 0; z < depth; ++z) {
        unsigned char* v = mask->GetSlice(z);
        for (size_t i = 0; i < bytes; ++i) {
            const unsigned char saved = (v[i] & 0x80) != 0 ? own : 0;
            const unsigned char now = (v[i] & own) != 0 ? 0x80 : 0;
            v[i] = static_cast<unsigned char>((v[i] & ~(own | 0x80)) | saved | now);
        }
    }
}

// Must run before the edit, and records the operation that UndoObject will act on. The result is 1
// only when a backup file was written; a bit backup returns 0 as well, so 0 alone does not mean
// failure.
int CVObjectMaskManager::SaveObjectUndo(Mask* mask, int operation, int slot, unsigned int volumeNumber)
{
    m_operation = operation;
    // Clears the bit of an earlier operation, so that UndoObject cannot swap it by mistake.
    m_backupBit = -1;
    if (GetVolumeData() == nullptr)
        return 0;
    if (IsBitBackupOperation(operation)) {
        m_backupBit = slot;
        CopyToBackupBit(mask, slot);
        return 0;
    }
    if (!IsFileBackupOperation(operation))
        return 0;
    const CString backup = NumberedFileName(L"bkobj$$$", volumeNumber);
    // An older backup goes first, so that a failed save cannot leave another operation's mask to
    // be restored. The name is listed before writing so that the destructor also removes a partial
    // file.
    RemoveMaskStoreFile(backup);
    m_backupFiles.push_back(backup);
    return SaveMaskFile(mask, backup);
}

// Acts on the operation recorded last, not on one passed in. For file backups volumeNumber must be
// the one given to SaveObjectUndo, since the file name is built from it.
int CVObjectMaskManager::UndoObject(Mask* mask, unsigned int volumeNumber)
{
    int width = 0, height = 0, depth = 0;
    if (!Dimensions(mask, width, height, depth))
        return 0;
    if (IsBitBackupOperation(m_operation)) {
        if (m_backupBit < 0)
            return 0;
        SwapBackupBit(mask, m_backupBit);
        return 1;
    }
    if (!IsFileBackupOperation(m_operation))
        return 0;
    const CString backup = NumberedFileName(L"bkobj$$$", volumeNumber);
    const CString current = NumberedFileName(L"tmpobj$$$", volumeNumber);
    m_backupFiles.push_back(current);
    // The mask is still unchanged here, so a failed save of the current state ends the undo
    // without losing anything.
    if (SaveMaskFile(mask, current) == 0)
        return 0;
    LoadMaskFile(mask, backup);
    std::error_code error;
    // The load has used up the old backup; the state before the undo now takes its name, ready for
    // the next call to bring it back.
    fs::rename(MaskStorePath(current), MaskStorePath(backup), error);
    return 1;
}
