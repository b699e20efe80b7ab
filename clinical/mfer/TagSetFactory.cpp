/*
 * Turns an MFER tag number into a newly allocated tag set of the class that can read and build
 * that tag's value. CreateTagSet picks the class and Make constructs it with the number, so the
 * set knows its own tag from the start. A tag with no case of its own still gets a set, the plain
 * multiple-valued one, which keeps items of unfamiliar tags readable.
 */
#include "mfer/TagSetFactory.h"

#include "mfer/MferTags.h"
#include "mfer/TLVSetWAV.h"
#include "mfer/TagSetsMultiple.h"
#include "mfer/TagSetsSingle.h"

#include <new>

namespace {

template <typename Set>
CTLVSet* Make(int tag)
{
    // The nothrow form gives null instead of throwing, and that null passes through CreateTagSet
    // to its caller.
    return new (std::nothrow) Set(tag);
}

} // namespace

CTLVSet* CreateTagSet(int tag)
{
    // A tag moved from the default to a case of its own also changes how repeated items are kept
    // if its class is single-valued.
    switch (tag) {
    case quorra::kTagByteOrder:
        return Make<CTLVSet_BLE>(tag);
    case quorra::kTagVersion:
        return Make<CTLVSet_VER>(tag);
    case quorra::kTagBlockLength:
        return Make<CTLVSet_BLK>(tag);
    case quorra::kTagChannels:
        return Make<CTLVSet_CHN>(tag);
    case quorra::kTagSequences:
        return Make<CTLVSet_SEQ>(tag);
    case quorra::kTagWaveformClass:
        return Make<CTLVSet_WFM>(tag);
    case quorra::kTagDataType:
        return Make<CTLVSet_DTP>(tag);
    case quorra::kTagSamplingRate:
        return Make<CTLVSet_IVL>(tag);
    case quorra::kTagResolution:
        return Make<CTLVSet_SEN>(tag);
    case quorra::kTagFilter:
        return Make<CTLVSet_FLT>(tag);
    case quorra::kTagComment:
        return Make<CTLVSet_NTE>(tag);
    case quorra::kTagManufacturer:
        return Make<CTLVSet_MAN>(tag);
    case quorra::kTagWaveform:
        return Make<CTLVSet_WAV>(tag);
    case quorra::kTagChannelAttribute:
        return Make<CTLVSet_ATT>(tag);
    case quorra::kTagPreamble:
        return Make<CTLVSet_PRE>(tag);
    case quorra::kTagValue:
        return Make<CTLVSet_VAL>(tag);
    case quorra::kTagPatientName:
        return Make<CTLVSet_PNM>(tag);
    case quorra::kTagPatientId:
        return Make<CTLVSet_PID>(tag);
    case quorra::kTagPatientAge:
        return Make<CTLVSet_AGE>(tag);
    case quorra::kTagPatientSex:
        return Make<CTLVSet_SEX>(tag);
    case quorra::kTagMeasurementTime:
        return Make<CTLVSet_TIM>(tag);
    default:
        return Make<CTLVSetMultiple>(tag);
    }
}
