#ifndef DURVO_DRIVER_OWN_FILES_H_
#define DURVO_DRIVER_OWN_FILES_H_

#include <optional>
#include <string>

#include "driver/options.h"

namespace durvo {

class FileSystem;

// The files a run reads and writes: the log, durvo.cfg, kosten.txt,
// delme.txt, the CSV, and standard output (`listing_fd`, or -1 when the
// listing goes to no descriptor). Two of them that are one file, by any
// spelling of its path, a hard link or a symbolic link (one that dangles
// too), would have the run overwrite one with the other. Returns the German
// sentence that names both, or nothing when every file is a file of its
// own.
std::optional<std::string> FindOwnFileClash(FileSystem& file_system,
                                            const Options& options,
                                            int listing_fd);

}  // namespace durvo

#endif  // DURVO_DRIVER_OWN_FILES_H_
