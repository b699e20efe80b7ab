// The magnifier of a view: where it stands, the magnified picture and where that is placed, and
// the user's size and magnification kept as offsets from the configured defaults.
#pragma once

#include "api/framework/VDib.h"
#include "api/framework/VParameter.h"
#include "api/host/CorbantExport.h"

class CORBANT_EXPORT CVParamMagicGlass : public CVParameter {
public:
    CVParamMagicGlass();
    CVParamMagicGlass(const CVParamMagicGlass& source);
    ~CVParamMagicGlass() override;

    int GetParam(std::uint64_t id, void* value, void* extra) override;
    int SetParam(std::uint64_t id, void* value, void* extra) override;
    int Reset(int flag) override;
    IVParameter* Duplicate() override;
    int CopyParam(CVParameter* source) override;

private:
    // The configured glass size (12027, 200 without the "2D" set) and magnification factor
    // (12028, 2.0 without it).
    static int ConfiguredSize();
    static double ConfiguredFactor();
    // 1 when the magnification may change by delta; l receives the new offset.
    int CanMagnify(int delta, int& offset);
    void CopyInts(const CVParamMagicGlass& source);

    CVDib m_picture;
    int m_sizeOffset = 0;
    int m_magnifyOffset = 0;
    int m_position[2] = {0, 0};
    int m_origin[2] = {0, 0};
};
