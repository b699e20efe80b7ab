// A frame's data held under its instance's image lock and its own frame lock, both released
// on leaving: the instance first, then the frame, as every loader path takes them.
#pragma once

#include "Ostrel/LData.h"
#include "api/instance/LImage.h"
#include "api/instance/VDataInstanceInfo.h"

namespace vloader {

// The frame's data under the instance and frame locks, released on leaving.
class FrameLock {
public:
    FrameLock(CVDataInstanceInfo* instance, int index, bool tryOnly) : m_instance(instance), m_index(index)
    {
        m_image = tryOnly ? instance->ViewState().TryGetImageData() : instance->GetImageData();
        if (m_image == nullptr) {
            if (!tryOnly)
                instance->ReleaseImageData();
            m_instance = nullptr;
            return;
        }
        if (index < m_image->GetFrameDataCount())
            m_data = tryOnly ? m_image->TryLockFrameData(index) : m_image->LockFrameData(index);
    }
    ~FrameLock()
    {
        if (m_data != nullptr)
            m_image->UnlockFrameData(m_index);
        if (m_instance != nullptr)
            m_instance->ReleaseImageData();
    }
    FrameLock(const FrameLock&) = delete;
    FrameLock& operator=(const FrameLock&) = delete;
    CLData* Data() const { return m_data; }
    CLImage* Image() const { return m_image; }

private:
    CVDataInstanceInfo* m_instance;
    int m_index;
    CLImage* m_image = nullptr;
    CLData* m_data = nullptr;
};

} // namespace vloader
