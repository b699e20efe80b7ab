// One undo step of a segmentation view: a copy of its 2D byte mask or an object bit backed up
// in bit 0x80 of the volume mask, and the request templates the step added and removed.
// Exchanging twice gives the state after the step again.
#pragma once

#include "api/framework/VMatrix4D.h"
#include "api/host/CorbantExport.h"
#include "base/PtrArray.h"

#include <mutex>

struct SEG_INFO_CMD;
struct SEG_INFO_TEMPLATE;

class CORBANT_EXPORT CVBasicSegmentUndo {
public:
    enum : int { kBackupNone = 0, kBackupObjectBit = 1, kBackupMask = 2 };
    static constexpr unsigned char kBackupBit = 0x80;

    CVBasicSegmentUndo();
    CVBasicSegmentUndo(const CVBasicSegmentUndo&) = delete;
    CVBasicSegmentUndo& operator=(const CVBasicSegmentUndo&) = delete;
    virtual ~CVBasicSegmentUndo();

    int SaveMask(const unsigned char* mask, int width, int height, const CVMatrix4D& plane);
    int MarkObjectBit(unsigned char** slices, int width, int height, int count, unsigned char objectBit);
    int SwapObjectBit(unsigned char** slices, int width, int height, int count, unsigned char objectBit);
    // 2 exchanged; 0 when the plane or the size is not the saved one.
    int SwapMask(unsigned char* mask, int width, int height, const CVMatrix4D& plane);
    // Returns with the buffer lock held; UnlockMask gives it back.
    const unsigned char* LockMask(int* size);
    int UnlockMask();
    CVMatrix4D GetMatrix() const { return m_plane; }
    int ClearMask();
    // A template request is stored as copies of its listed requests.
    int AppendTemplate(const SEG_INFO_CMD* request, int added);
    int ForgetTemplate(const SEG_INFO_CMD* request);
    // Hands out the step's requests (shared) and turns the lists into the inverse step.
    int SwapTemplateLists(SEG_INFO_TEMPLATE* restore, SEG_INFO_TEMPLATE* remove);
    int RemoveAllTemplates();
    int ResetAll();
    int Reset() { return ResetAll(); }

    int GetBackupKind() const { return m_backup; }
    int GetRemovedCount() const { return static_cast<int>(m_removed.GetSize()); }
    int GetAddedCount() const { return static_cast<int>(m_added.GetSize()); }

private:
    void FreeMaskLocked();
    static void FreeAll(CPtrArray& list);

    CPtrArray m_removed;
    CPtrArray m_added;
    unsigned char* m_mask = nullptr;
    int m_width = 0;
    int m_height = 0;
    int m_backup = kBackupNone;
    CVMatrix4D m_plane;
    std::recursive_mutex m_lock;
};
