// Packs and unpacks the 64-bit parameter ids that name every value of the viewer:
//   bits 0-15 parameter id, 16-30 parameter index (0x7FFF none), 31 sync flag,
//   32-39 function-unit index (0xFF none), 40-47 function-unit code, 48-55 view id (0xFF none),
//   56-63 zero.
// Setters change only the fields they name and answer 1.
#pragma once

#include "api/host/CorbantExport.h"
#include "base/CString.h"

#include <cstdint>

class CORBANT_EXPORT CVParamIDGen {
public:
    static std::uint64_t GenID(CString fuName, int fuIndex, unsigned int paramId, int paramIndex);
    static std::uint64_t GenID(CString fuName, unsigned int paramId);
    static std::uint64_t GenID(CString fuName, int fuIndex, unsigned int paramId);
    static std::uint64_t GenID(CString fuName, unsigned int paramId, int paramIndex);

    // Code from the function-unit manager (0 without one); -1 as index stores none.
    static int SetFUID(std::uint64_t& id, CString fuName, int fuIndex);
    static int SetParamID(std::uint64_t& id, unsigned int paramId, int paramIndex);
    // Clearing the flag also clears bits 32-63.
    static int SetSync(std::uint64_t& id, int flag);
    static int SetViewID(std::uint64_t& id, int viewId);

    static unsigned int FetchID(std::uint64_t id);
    static int FetchParamIndex(std::uint64_t id);
    static int FetchSync(std::uint64_t id);
    static int FetchFUIndex(std::uint64_t id);
    static int FetchViewID(std::uint64_t id);
    // Empty without a function-unit manager.
    static CString FetchFUName(std::uint64_t id);
};
