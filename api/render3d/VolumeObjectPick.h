// The pick request a tool hands to the volume object (SetParam 30113, 30127, 30138) and the
// record the volume object hands on to an image-processing plug-in's "CallIPUFunction".
#pragma once

#include "base/CString.h"

class CVDataUnit;
class CVVect4D;

struct VPICK_REQUEST {
    int* seeds = nullptr; // x, y, z voxel indexes per seed
    int seedCount = 0;
    int minimumSize = 0;  // the pick is kept only above this
    int kind = 0;         // 1 new, 2 new temporary, 3 extend the temporary, 4 existing objects
    unsigned char objectBits = 0;
    int handOn1 = 0;
    int handOn2 = 0;
    CString moduleName;
    CString functionName;
    unsigned short unused1 = 0;
    unsigned short unused2 = 0;
    int handOn3 = 0;
};

struct VPICK_IPU_RECORD {
    CVDataUnit* unit = nullptr;
    void* viewParam = nullptr;
    int cropFlag = 0;
    unsigned char* cropMask = nullptr;
    CVVect4D* box = nullptr; // two corners in, the found box out
    int shownSlot = -1;
    unsigned char targetBits = 0;
    unsigned char reserved[3] = {0, 0, 0};
    int kind = 0;
    int* seeds = nullptr;
    int seedCount = 0;
    unsigned short plugin1 = 0;
    unsigned short plugin2 = 0;
    int handOn1 = 0;
    int handOn2 = 0;
    int handOn3 = 0;
};
