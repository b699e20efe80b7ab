// The volume measurement of a view.
#pragma once

#include "Fendrix/FendrixExport.h"
#include "api/render2d/VUIComponent.h"

class CVView;

class FENDRIX_EXPORT CVUIVolumeMeasure : public CVUIComponent {
public:
    explicit CVUIVolumeMeasure(CVView* view);
    ~CVUIVolumeMeasure() override;
    int Property();
};
