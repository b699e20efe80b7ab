#include "api/segmentation/VBasicSegmentUndo.h"

#include "api/segmentation/VBasicSegment.h"
#include "api/segmentation/VSegmentInfo.h"

#include <algorithm>
#include <cstring>

namespace {
std::size_t MaskBytes(int width, int height)
{
    return width > 0 && height > 0 ? static_cast<std::size_t>(width) * static_cast<std::size_t>(height) : 0;
}

void MoveAll(CPtrArray& from, CPtrArray& to)
{
    for (INT_PTR i = 0; i < from.GetSize(); ++i)
        to.Add(from.GetAt(i));
    from.RemoveAll();
}

bool ForgetFirst(CPtrArray& list, int templateId)
{
    for (INT_PTR i = 0; i < list.GetSize(); ++i) {
        auto* item = static_cast<SEG_INFO_CMD*>(list.GetAt(i));
        if (item != nullptr && item->ownerValue == templateId) {
            CVBasicSegment::RemoveTemplate(item);
            list.RemoveAt(i);
            return true;
        }
    }
    return false;
}
} // namespace

CVBasicSegmentUndo::CVBasicSegmentUndo() { m_plane.LoadIdentity(); }

CVBasicSegmentUndo::~CVBasicSegmentUndo() { ResetAll(); }

void CVBasicSegmentUndo::FreeAll(CPtrArray& list)
{
    for (INT_PTR i = 0; i < list.GetSize(); ++i)
        CVBasicSegment::RemoveTemplate(static_cast<SEG_INFO_CMD*>(list.GetAt(i)));
    list.RemoveAll();
}

void CVBasicSegmentUndo::FreeMaskLocked()
{
    delete[] m_mask;
    m_mask = nullptr;
    m_width = 0;
    m_height = 0;
}

int CVBasicSegmentUndo::SaveMask(const unsigned char* mask, int width, int height, const CVMatrix4D& plane)
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    const std::size_t bytes = MaskBytes(width, height);
    m_backup = kBackupMask;
    if (m_mask == nullptr || width != m_width || height != m_height) {
        FreeMaskLocked();
        if (bytes > 0)
            m_mask = new unsigned char[bytes];
        m_width = bytes > 0 ? width : 0;
        m_height = bytes > 0 ? height : 0;
    }
    if (m_mask != nullptr && mask != nullptr)
        std::memcpy(m_mask, mask, bytes);
    else if (m_mask != nullptr)
        std::memset(m_mask, 0, bytes);
    m_plane = plane;
    return 0;
}

int CVBasicSegmentUndo::MarkObjectBit(unsigned char** slices, int width, int height, int count, unsigned char objectBit)
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    m_backup = kBackupObjectBit;
    const std::size_t bytes = MaskBytes(width, height);
    for (int z = 0; slices != nullptr && z < count; ++z) {
        unsigned char* slice = slices[z];
        for (std::size_t i = 0; slice != nullptr && i < bytes; ++i)
            slice[i] = static_cast<unsigned char>((slice[i] & ~kBackupBit) | ((slice[i] & objectBit) != 0 ? kBackupBit : 0));
    }
    return 2;
}

int CVBasicSegmentUndo::SwapObjectBit(unsigned char** slices, int width, int height, int count, unsigned char objectBit)
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    const std::size_t bytes = MaskBytes(width, height);
    const unsigned char keep = static_cast<unsigned char>(~(kBackupBit | objectBit));
    for (int z = 0; slices != nullptr && z < count; ++z) {
        unsigned char* slice = slices[z];
        for (std::size_t i = 0; slice != nullptr && i < bytes; ++i) {
            const unsigned char v = slice[i];
            slice[i] = static_cast<unsigned char>((v & keep) | ((v & kBackupBit) != 0 ? objectBit : 0) |
                                                  ((v & objectBit) != 0 ? kBackupBit : 0));
        }
    }
    return 2;
}

int CVBasicSegmentUndo::SwapMask(unsigned char* mask, int width, int height, const CVMatrix4D& plane)
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    // A mask of another size than the copy is another image: nothing is exchanged.
    if (!(plane == m_plane) || mask == nullptr || m_mask == nullptr || width != m_width || height != m_height)
        return 0;
    std::swap_ranges(mask, mask + MaskBytes(width, height), m_mask);
    return 2;
}

const unsigned char* CVBasicSegmentUndo::LockMask(int* size)
{
    m_lock.lock();
    if (size != nullptr) {
        size[0] = m_width;
        size[1] = m_height;
    }
    return m_mask;
}

int CVBasicSegmentUndo::UnlockMask()
{
    m_lock.unlock();
    return 2;
}

int CVBasicSegmentUndo::ClearMask()
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    FreeMaskLocked();
    m_backup = kBackupNone;
    return 2;
}

int CVBasicSegmentUndo::AppendTemplate(const SEG_INFO_CMD* request, int added)
{
    if (request == nullptr)
        return 2;
    CPtrArray& list = added != 0 ? m_added : m_removed;
    if (request->kind == SEG_KIND_TEMPLATE) {
        const auto* group = static_cast<const SEG_INFO_TEMPLATE*>(request);
        for (INT_PTR i = 0; i < group->requests.GetSize(); ++i) {
            const auto* item = static_cast<const SEG_INFO_CMD*>(group->requests.GetAt(i));
            if (item == nullptr)
                continue;
            SEG_INFO_CMD* copy = nullptr;
            CVBasicSegment::CopyTemplate(&copy, item);
            if (copy != nullptr)
                list.Add(copy);
        }
        return 2;
    }
    SEG_INFO_CMD* copy = nullptr;
    CVBasicSegment::CopyTemplate(&copy, request);
    if (copy != nullptr)
        list.Add(copy);
    return 2;
}

int CVBasicSegmentUndo::ForgetTemplate(const SEG_INFO_CMD* request)
{
    if (request == nullptr)
        return 0;
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    const bool added = ForgetFirst(m_added, request->ownerValue);
    const bool removed = ForgetFirst(m_removed, request->ownerValue);
    return added || removed ? 2 : 0;
}

int CVBasicSegmentUndo::SwapTemplateLists(SEG_INFO_TEMPLATE* restore, SEG_INFO_TEMPLATE* remove)
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    if (restore != nullptr)
        for (INT_PTR i = 0; i < m_removed.GetSize(); ++i)
            restore->requests.Add(m_removed.GetAt(i));
    CPtrArray handedOut;
    if (remove != nullptr) {
        for (INT_PTR i = 0; i < m_added.GetSize(); ++i) {
            remove->requests.Add(m_added.GetAt(i));
            handedOut.Add(m_added.GetAt(i));
        }
        m_added.RemoveAll();
    }
    MoveAll(m_removed, m_added);
    MoveAll(handedOut, m_removed);
    return 2;
}

int CVBasicSegmentUndo::RemoveAllTemplates()
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    FreeAll(m_removed);
    FreeAll(m_added);
    return 0;
}

int CVBasicSegmentUndo::ResetAll()
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    m_plane.LoadIdentity();
    RemoveAllTemplates();
    ClearMask();
    return 2;
}
