// Writes sheets as an .xls file: a BIFF8 workbook stream (shared strings, numbers, dates,
// booleans; one font, the standard formats) inside a compound file of 512-byte sectors.
#pragma once

#include "db/Workbook.h"

#include <vector>

namespace db {

class XlsWriter {
public:
    // False when the workbook does not fit the format or the writer's one FAT block.
    static bool Write(const std::vector<Sheet>& sheets, std::vector<unsigned char>& file);
};

} // namespace db
