// The delete button of the transfer-function graph: the selected line goes, never the last.
#pragma once

#include "otf/VUIOTFLineButton.h"

class GORVANE_EXPORT CVUIOTFDelButton : public CVUIOTFLineButton {
public:
    CVUIOTFDelButton();

protected:
    int Act() override;
};
