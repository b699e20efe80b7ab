// The record of one segmented object of a volume: bounding box, flags, voxel count and name,
// with its presentation-state and XML forms.
#pragma once

#include "api/host/CorbantExport.h"
#include "base/CString.h"

class CVDataUnit;
class CVPresentationStateAgent;
class CVVolumeData;

class CORBANT_EXPORT CVObjectInfo {
public:
    static constexpr int kNameLength = 255;
    enum : unsigned short { kTagBegin = 5923, kTagEnd = 5924 };

    CVObjectInfo();
    virtual ~CVObjectInfo() = default;
    CVObjectInfo(const CVObjectInfo&) = default;
    CVObjectInfo& operator=(const CVObjectInfo&) = default;

    // Flags and count 0, name "!nameless!", the box the whole volume when the unit has one.
    void InitObjectInfo(CVDataUnit* unit);
    void InitObjectInfo(CVVolumeData* volume);
    // Everything but the temporary flag.
    void CopyFrom(const CVObjectInfo& other);
    void GetBoundingBox(int box[6]) const;
    void SetBoundingBox(const int box[6]);
    CString GetName() const;
    // An empty name is ignored; a longer one is cut at 255 characters.
    void SetName(const CString& name);

    int SaveParam(CVPresentationStateAgent* agent) const;
    // Entered after the begin tag; answers the tag after the block.
    int LoadParam(CVPresentationStateAgent* agent);
    int SaveParam(void* node) const;
    int LoadParam(void* node);

    int m_box[6];
    int m_nProtected = 0;
    int m_nShow = 0;
    int m_nVolume = 0;
    int m_nTemporary = 0;

private:
    wchar_t m_name[kNameLength + 1];
};
