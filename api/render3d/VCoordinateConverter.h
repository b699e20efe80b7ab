// A volume's conversions between its four coordinate systems: RVS, the voxel index space (x
// along a row, y along a column, z the slice index); GCS, the gantry space, centred on the
// volume in pixel units with a gantry tilt undone and the axes turned to the patient's; NVS,
// the normalised space in which the volume's box in GCS is the unit cube; and PCS, the
// patient space in millimetres.
#pragma once

#include "api/framework/VMatrix4D.h"
#include "api/framework/VVect4D.h"
#include "api/host/CorbantExport.h"

class CVVolumeData;

class CORBANT_EXPORT CVCoordinateConverter {
public:
    explicit CVCoordinateConverter(CVVolumeData* volume = nullptr) : m_volume(volume) {}
    CVCoordinateConverter(const CVCoordinateConverter& other) = default;
    CVCoordinateConverter& operator=(const CVCoordinateConverter& other) = default;
    virtual ~CVCoordinateConverter() = default;

    // RVS to GCS; yRatio, the row spacing over the column spacing, makes a row's step as long in
    // GCS as it is in the patient, where GCS counts columns' widths. 1.
    int SetGantryInfo(CVVect4D rowDir, CVVect4D colDir, CVVect4D sliceDir, double zRatio, int cx, int cy, int cz,
                      double yRatio = 1.0);
    // GCS to NVS from RVS to GCS; an axis of no extent keeps scale 1. 1.
    int SetNormalizeInfo(int cx, int cy, int cz);
    // GCS to PCS from RVS to GCS: the first pixel of the middle slice goes to the middle of
    // the two patient positions. 1.
    int SetPatientInfo(CVVect4D first, CVVect4D last, double pixelSpacing, int cx, int cy, int cz);
    // All six matrices from the volume's geometry; 1 (0 without a volume, nothing changed).
    int RefreshConverter();

    CVMatrix4D GetMatrixRVStoGCS() const { return m_rvsToGcs; }
    CVMatrix4D GetMatrixGCStoRVS() const { return m_rvsToGcs.Inverse(); }
    CVMatrix4D GetMatrixGCStoNVS() const { return m_gcsToNvs; }
    CVMatrix4D GetMatrixNVStoGCS() const { return m_gcsToNvs.Inverse(); }
    CVMatrix4D GetMatrixNVStoPCS() const { return m_nvsToPcs; }
    CVMatrix4D GetMatrixPCStoNVS() const { return m_nvsToPcs.Inverse(); }
    CVMatrix4D GetMatrixGCStoPCS() const { return m_gcsToPcs; }
    CVMatrix4D GetMatrixPCStoGCS() const { return m_gcsToPcs.Inverse(); }
    CVMatrix4D GetMatrixRVStoNVS() const { return m_rvsToNvs; }
    CVMatrix4D GetMatrixNVStoRVS() const { return m_nvsToRvs; }
    CVMatrix4D GetMatrixRVStoPCS() const { return m_nvsToPcs * m_rvsToNvs; }
    CVMatrix4D GetMatrixPCStoRVS() const { return GetMatrixRVStoPCS().Inverse(); }

    // Each the matching matrix times the point (callers pass w = 1).
    CVVect4D ConvertRVStoGCS(CVVect4D p) const { return GetMatrixRVStoGCS() * p; }
    CVVect4D ConvertGCStoRVS(CVVect4D p) const { return GetMatrixGCStoRVS() * p; }
    CVVect4D ConvertRVStoNVS(CVVect4D p) const { return GetMatrixRVStoNVS() * p; }
    CVVect4D ConvertNVStoRVS(CVVect4D p) const { return GetMatrixNVStoRVS() * p; }
    CVVect4D ConvertRVStoPCS(CVVect4D p) const { return GetMatrixRVStoPCS() * p; }
    CVVect4D ConvertPCStoRVS(CVVect4D p) const { return GetMatrixPCStoRVS() * p; }
    CVVect4D ConvertGCStoNVS(CVVect4D p) const { return GetMatrixGCStoNVS() * p; }
    CVVect4D ConvertNVStoGCS(CVVect4D p) const { return GetMatrixNVStoGCS() * p; }
    CVVect4D ConvertNVStoPCS(CVVect4D p) const { return GetMatrixNVStoPCS() * p; }
    CVVect4D ConvertPCStoNVS(CVVect4D p) const { return GetMatrixPCStoNVS() * p; }
    CVVect4D ConvertGCStoPCS(CVVect4D p) const { return GetMatrixGCStoPCS() * p; }
    CVVect4D ConvertPCStoGCS(CVVect4D p) const { return GetMatrixPCStoGCS() * p; }

private:
    CVVolumeData* m_volume;
    CVMatrix4D m_rvsToGcs;
    CVMatrix4D m_gcsToNvs;
    CVMatrix4D m_nvsToPcs;
    CVMatrix4D m_gcsToPcs;
    CVMatrix4D m_rvsToNvs;
    CVMatrix4D m_nvsToRvs;
};
