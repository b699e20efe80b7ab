// The DICOM header tool in a cell of a 2D view: a click opens the header dialog for the
// cell's image.
#pragma once

#include "api/host/CorbantExport.h"
#include "api/render2d/VUIComponent.h"

class CVView;

class CORBANT_EXPORT CVUIDcmHeaderInfo : public CVUIComponent {
public:
    static constexpr unsigned long kHeaderTool = 12301;

    CVUIDcmHeaderInfo();
    CVUIDcmHeaderInfo(const CVUIDcmHeaderInfo& other);
    CVUIDcmHeaderInfo& operator=(const CVUIDcmHeaderInfo& other);
    ~CVUIDcmHeaderInfo() override;

    // 2 when the dialog was shown, 0 when the click is not for it, -1 without the view's services.
    int StartDragging(unsigned int flags, POINT* point) override;
    int Update(CVSubject* subject, std::uint64_t packedId) override;
};
