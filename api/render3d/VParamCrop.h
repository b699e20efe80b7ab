// The volume of interest of a data unit's volume: a crop box, a slab between two planes with
// its thickness and step, a rotation centre, a mode and an on/off switch, all in normalised
// volume coordinates. From the slab it builds on request a bit mask over the whole volume
// that renderers use to hide what lies outside.
//
// Locks: the parameter lock, then the mask lock. A rebuild runs under the parameter lock and
// takes the mask lock for writing, so it waits until every reader handed a mask by GetParam
// 30010 has given it back with SetParam 30010; that give-back takes no parameter lock, or the
// waiting rebuild would keep the reader from leaving. Setters only mark the mask stale, so a
// held mask's bytes never change under its reader. A thread must give its mask back before it
// asks for another.
#pragma once

#include "api/framework/VParameter.h"
#include "api/framework/VPlane.h"
#include "api/framework/VVect4D.h"
#include "api/host/CorbantExport.h"
#include "api/render3d/VRWLock.h"

#include <cstddef>
#include <cstdint>

class CVDataUnit;
class CVVolumeData;

class CORBANT_EXPORT CVParamCrop : public CVParameter {
public:
    explicit CVParamCrop(CVDataUnit* unit);
    ~CVParamCrop() override;
    CVParamCrop(const CVParamCrop&) = delete;
    CVParamCrop& operator=(const CVParamCrop&) = delete;

    // 30010 answers the mask (the parameter's, not to be freed) and holds the mask's read lock
    // until SetParam 30010 gives it back, so that no rebuild changes the bytes in between.
    int GetParam(std::uint64_t id, void* value, void* extra) override;
    int SetParam(std::uint64_t id, void* value, void* extra) override;
    int Reset(int flag) override;
    IVParameter* Duplicate() override;
    int SaveParam(void* node) override;
    int SaveParam(CVPresentationStateAgent* agent) override;
    int LoadParam(void* node) override;
    int LoadParam(CVPresentationStateAgent* agent) override;
    // Copies the crop box, the mode, the planes and the switch into target, a crop parameter.
    int CopyParam(CVParameter* target) override;

    CVDataUnit* GetDataUnit() const { return m_unit; }
    // Bytes of the present mask; 0 without one.
    std::size_t GetMaskSize() const { return m_maskSize; }

protected:
    // The volume the mask covers.
    virtual CVVolumeData* GetVolumeData() const;

private:
    void CopyShape(CVParamCrop& target) const;
    int GetOwnParam(unsigned int id, void* value, void* extra);
    int SetOwnParam(unsigned int id, void* value, void* extra);
    int SetPlanes(const CVPlane* planes, const double* thickness);
    int SetTexts(unsigned int id, const void* value);
    unsigned char* HandOutMask();
    void GiveBackMask();
    unsigned char* MakeVOIMask();
    bool ReserveMask(std::size_t size);
    void ReleaseMask();
    void FillMaskRows(int columns, int rows, int slices, const CVVect4D* normals, const double* constants);

    double m_cropApex[6] = {0.0, 1.0, 0.0, 1.0, 0.0, 1.0};
    CVPlane m_planes[2];
    CVVect4D m_rotateCenter{0.0, 0.0, 0.0};
    int m_enable = 0;
    int m_mode = 10808;
    double m_thickness = 1.0;
    double m_interval = 1.0;
    int m_moveByInterval = 1;
    CVDataUnit* m_unit;
    CVRWLock m_maskLock;
    int m_maskBusy = 0;
    int m_maskValid = 0;
    unsigned char* m_mask = nullptr;
    std::size_t m_maskSize = 0;
};
