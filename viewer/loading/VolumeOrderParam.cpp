/*
 * Defines the destructor out of line; the listed frames are not deleted.
 */
#include "viewer/loading/VolumeOrderParam.h"

VOLUME_ORDER_PARAM::~VOLUME_ORDER_PARAM() = default;
