// The command set of the next message on an association, taken off the connection PDV by PDV
// as bytes and parsed by the kit's guarded reader. DCMTK's own command receive parses the
// fragments as they come, with no bound on nesting: a peer's command set nested some thousands
// of levels deep, spread over many PDVs, would end the program. Internal to the layer.
#pragma once

#include <dcmtk/config/osconfig.h>
#include <dcmtk/dcmdata/dcdatset.h>
#include <dcmtk/dcmnet/assoc.h>
#include <dcmtk/dcmnet/dimse.h>

#include <memory>
#include <string>

namespace dicomkit {

// The condition of a network message whose sequences nest past the readers' bound; `what`
// names its part ("command set", "data set").
OFCondition nestedTooDeep(const std::string& what);

// Reads the command PDVs of one message and checks what DCMTK's receive checks (one accepted
// context, command PDVs only, a known command whose data set flag fits it), with DCMTK's
// conditions for the same faults. A command set the guard refuses, or one longer than any real
// one, fails with its reason.
OFCondition receiveCommandSet(T_ASC_Association* assoc, T_DIMSE_BlockingMode mode, int wait,
                              T_ASC_PresentationContextID& pc, std::unique_ptr<DcmDataset>& command);

} // namespace dicomkit
