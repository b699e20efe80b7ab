#include "mfer/TagSetFactory.h"

#include "mfer/TLVSetWAV.h"
#include "mfer/TagSetsMultiple.h"
#include "mfer/TagSetsSingle.h"

#include <new>

namespace {

template <typename Set>
CTLVSet* Make(int tag)
{
    return new (std::nothrow) Set(tag);
}

} // namespace

CTLVSet* CreateTagSet(int tag)
{
    switch (tag) {
    case 1: return Make<CTLVSet_BLE>(tag);
    case 2: return Make<CTLVSet_VER>(tag);
    case 4: return Make<CTLVSet_BLK>(tag);
    case 5: return Make<CTLVSet_CHN>(tag);
    case 6: return Make<CTLVSet_SEQ>(tag);
    case 8: return Make<CTLVSet_WFM>(tag);
    case 10: return Make<CTLVSet_DTP>(tag);
    case 11: return Make<CTLVSet_IVL>(tag);
    case 12: return Make<CTLVSet_SEN>(tag);
    case 17: return Make<CTLVSet_FLT>(tag);
    case 22: return Make<CTLVSet_NTE>(tag);
    case 23: return Make<CTLVSet_MAN>(tag);
    case 30: return Make<CTLVSet_WAV>(tag);
    case 63: return Make<CTLVSet_ATT>(tag);
    case 64: return Make<CTLVSet_PRE>(tag);
    case 66: return Make<CTLVSet_VAL>(tag);
    case 129: return Make<CTLVSet_PNM>(tag);
    case 130: return Make<CTLVSet_PID>(tag);
    case 131: return Make<CTLVSet_AGE>(tag);
    case 132: return Make<CTLVSet_SEX>(tag);
    case 133: return Make<CTLVSet_TIM>(tag);
    default: return Make<CTLVSetMultiple>(tag);
    }
}
