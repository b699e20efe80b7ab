// The network half of the layer (associations, messaging) opened when a call first needs it,
// instead of at every program's start: DCMTK's network library and its chain (TCP wrappers,
// RPC, Kerberos ...) are a tenth of the libraries a program of ours would load before main, and
// most programs read files only. Exported for its tests; internal to the layer.
#pragma once

#include "dicomkit/DicomkitExport.h"

#include <string>

namespace dicomkit {

struct NetCalls;

class PLATFORM_DICOMKIT_EXPORT NetLibrary {
public:
    // Opens the library at that path and finds its table; the library is never closed again.
    explicit NetLibrary(const std::string& path);
    NetLibrary(const NetLibrary&) = delete;
    NetLibrary& operator=(const NetLibrary&) = delete;

    // The process's network library, next to this one, opened on first use; null (and the
    // reason logged once) when it cannot be.
    static const NetCalls* process();
    // Frees what the network half holds, when it was ever opened (library release).
    static void release();
    // Where the process's network library is looked for.
    static std::string processPath();

    // The table, or null; then error says why.
    const NetCalls* calls() const { return m_calls; }
    const std::string& error() const { return m_error; }

private:
    const NetCalls* m_calls = nullptr;
    std::string m_error;
};

} // namespace dicomkit
