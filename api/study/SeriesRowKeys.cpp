#include "api/study/SeriesRowKeys.h"

#include "api/instance/VDataInstanceInfo.h"

InstanceRowKey CVSeriesRowKeys::Read(CVDataInstanceInfo* instance, const CVDataSeriesInfo* owner)
{
    InstanceRowKey key;
    key.instance = instance;
    if (instance == nullptr)
        return key;
    key.number = instance->GetInstanceNo();
    // Only the series' own instances tell it when they change: any other is read each time.
    const int frames = instance->GetFrameCount();
    if (instance->GetParentSeries() != owner || frames > 1) {
        key.frames = InstanceRowKey::kReadInstance;
    } else if (frames == 1) {
        key.frame = instance->GetFrameInfo(0);
        key.frames = key.frame != nullptr ? InstanceRowKey::kOneFrame : InstanceRowKey::kNoFrame;
    }
    return key;
}

const std::vector<InstanceRowKey>& CVSeriesRowKeys::Refresh(const std::vector<CVDataInstanceInfo*>& instances,
                                                            const CVDataSeriesInfo* owner, unsigned revision)
{
    const bool current = m_read && m_revision == revision;
    m_keys.resize(instances.size());
    for (size_t i = 0; i < instances.size(); ++i) {
        if (!current || m_keys[i].instance != instances[i])
            m_keys[i] = Read(instances[i], owner);
    }
    m_revision = revision;
    m_read = true;
    return m_keys;
}
