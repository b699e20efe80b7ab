// The DICOM toolkit layer: every MC_ call.
#pragma once

#include "dicomkit/McTypes.h"
#include "dicomkit/McStatus.h"
#include "dicomkit/McLibrary.h"
#include "dicomkit/McApplication.h"
#include "dicomkit/McObjects.h"
#include "dicomkit/McValues.h"
#include "dicomkit/McAttributes.h"
#include "dicomkit/McSR.h"
