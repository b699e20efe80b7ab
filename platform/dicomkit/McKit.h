// The DICOM toolkit layer: every MC_ call, over DCMTK.
//
// Layout: McTypes.h (statuses, value representations, parameters, callbacks),
// McStatus (texts), McLibrary (start, configuration, log), McApplication (AE titles,
// attribute callbacks), McObjects (messages, files, items by id), McValues and
// McAttributes (values and attributes), McSR (structured-report tree). Further families
// of calls (files, streams, DICOMDIR, associations) get their own Mc*.h/.cpp pair and
// reach objects through internal/Registry.h; values through internal/ValueAccess.h.
#pragma once

#include "dicomkit/McTypes.h"
#include "dicomkit/McStatus.h"
#include "dicomkit/McLibrary.h"
#include "dicomkit/McApplication.h"
#include "dicomkit/McObjects.h"
#include "dicomkit/McValues.h"
#include "dicomkit/McAttributes.h"
#include "dicomkit/McSR.h"
#include "dicomkit/McFileTypes.h"
#include "dicomkit/McTransferSyntax.h"
#include "dicomkit/McService.h"
#include "dicomkit/McFile.h"
#include "dicomkit/McStream.h"
#include "dicomkit/McValueFunction.h"
#include "dicomkit/McDir.h"
#include "dicomkit/McValidate.h"
#include "dicomkit/McDuplicate.h"
#include "dicomkit/McNetworkTypes.h"
#include "dicomkit/McServiceList.h"
#include "dicomkit/McAssociation.h"
#include "dicomkit/McOpenRequest.h"
#include "dicomkit/McMessaging.h"
