// The class library's standard error box for a file exception, shown by the file operations.
#pragma once

class CFileException;

namespace vyx {
void ReportFileError(const CFileException& error);
} // namespace vyx
