// What building a data unit's rows needs of every instance of a series (its frame when it has
// one, its image number), kept side by side in list order: sorting thousands of rows then reads
// one small array instead of every instance record.
#pragma once

#include <vector>

class CVDataFrameInfo;
class CVDataInstanceInfo;
class CVDataSeriesInfo;

struct InstanceRowKey {
    // frames of the entry: none shown, the one frame kept here, or read them from the instance.
    enum : int { kNoFrame = 0, kOneFrame = 1, kReadInstance = -1 };

    CVDataInstanceInfo* instance = nullptr;
    CVDataFrameInfo* frame = nullptr;
    int frames = kNoFrame;
    int number = 0;
};

class CVSeriesRowKeys {
public:
    // The keys of instances (the series' list) for owner at revision. An entry is read again
    // when the revision moved since it was read or the list holds another instance there.
    const std::vector<InstanceRowKey>& Refresh(const std::vector<CVDataInstanceInfo*>& instances,
                                               const CVDataSeriesInfo* owner, unsigned revision);

private:
    static InstanceRowKey Read(CVDataInstanceInfo* instance, const CVDataSeriesInfo* owner);

    std::vector<InstanceRowKey> m_keys;
    unsigned m_revision = 0;
    bool m_read = false;
};
