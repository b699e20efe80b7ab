// The display shutters an image carries in its own DICOM attributes: everything of the cell
// outside every shape (circle, rectangle, polygon) is black. The reader cannot edit them; the
// bitmap shutter is masked by the renderer instead.
#pragma once

#include "Fendrix/FendrixExport.h"
#include "api/render2d/VUIComponent.h"

#include <memory>
#include <mutex>
#include <vector>

struct _DICOM_SHUTTER;

class FENDRIX_EXPORT CVUIDICOMShutter : public CVUIComponent {
public:
    CVUIDICOMShutter();
    ~CVUIDICOMShutter() override;

    int Draw(CDC* dc) override;
    int Reset() override { return 0; }
    int SetPosition(RECT* /*rect*/) override { return 0; }
    int Update(CVSubject* subject, std::uint64_t packedId) override;

    int HasShutters() const { return m_hasShutters; }
    // The shapes read last, in view coordinates.
    std::vector<_DICOM_SHUTTER> Shapes() const;

private:
    void ClearDICOMShutter();
    int UpdateParam();
    int DrawShutter(CDC* dc);

    int m_hasShutters = 0;
    std::vector<std::unique_ptr<_DICOM_SHUTTER>> m_shutters;
    mutable std::recursive_mutex m_lock;
};
