// The request of the mammography layout command 8403 (its third integer the kind; kind 2
// carries placements); the layout record it shares with the controller is the host's.
#pragma once

#include "api/host/MammoLayoutRecord.h"
#include "base/CString.h"
#include "viewer/layout/MammoPlacement.h"

#include <vector>

struct _MAMMO_LAYOUT_REQUEST {
    int Reserved[2] = {0, 0};
    int Kind = 0;
    std::vector<_MAMMO_PLACEMENT> Placements;
};
