// The add button of the transfer-function graph: a new trapezoid line, up to four lines.
#pragma once

#include "otf/VUIOTFLineButton.h"

class GORVANE_EXPORT CVUIOTFAddButton : public CVUIOTFLineButton {
public:
    static constexpr int kMaxLines = 4;

    CVUIOTFAddButton();

protected:
    int Act() override;
};
