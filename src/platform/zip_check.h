#ifndef DURVO_PLATFORM_ZIP_CHECK_H_
#define DURVO_PLATFORM_ZIP_CHECK_H_

#include <string>

#include "base/status.h"

namespace durvo {

class FileSystem;

// Whether the zip archive at `path`, as a workbook library wrote it (or
// as the tool marked it since, in a short comment), is whole: every member unpacks to the size and checksum its directory
// names, and every XML member is one whole document (XmlCheck).
// libxlsxwriter writes each member to a temporary file first and does not
// look at those writes: on a full disk it would pack the cut pieces and
// call the workbook done. Reads a block at a time. A failure names
// `shown_path`.
Status CheckZipMembers(FileSystem& file_system, const std::string& path,
                       const std::string& shown_path);

}  // namespace durvo

#endif  // DURVO_PLATFORM_ZIP_CHECK_H_
