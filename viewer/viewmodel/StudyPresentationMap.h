// One study's presentation: the states its owners wrote, each a memory file under its key (the
// layout manager's own under "LayoutManager").
#pragma once

#include "base/CString.h"

#include <map>
#include <memory>

class CMemFile;

using StudyPresentationMap = std::map<CString, std::unique_ptr<CMemFile>>;
