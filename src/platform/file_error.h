#ifndef DURVO_PLATFORM_FILE_ERROR_H_
#define DURVO_PLATFORM_FILE_ERROR_H_

#include <string>

namespace durvo {

// Error numbers of the tool's own, beside the system's: the reasons a
// Status gives with its file. Negative, so that no system's errno can
// equal them. The packing reasons come with bad data, the others with a
// failed call on a file.
// A file that must be a regular file (durvo.cfg, an output) is a FIFO, a
// device or a directory.
constexpr int kNotRegularFile = -1;
// A descriptor to be read (standard input) is open for writing only.
constexpr int kNotOpenForReading = -2;
// Standard input was closed when the tool started.
constexpr int kClosedAtStart = -3;
// A packed log (a compressed file, an archive) cannot be unpacked.
constexpr int kDamagedPacking = -4;
// A packed log, in a build that cannot unpack.
constexpr int kPackingNotBuiltIn = -5;
// An archive that can only be read from a file (7z), given through a pipe.
constexpr int kPackingNeedsFile = -6;
// A workbook whose parts the library did not write whole (a full disk
// where it keeps its temporary files).
constexpr int kWorkbookIncomplete = -7;
// A log that is a device other than a terminal: /dev/zero would be read
// for ever.
constexpr int kDeviceNotLog = -8;
// A packed log whose member is encrypted: the tool knows no passphrase.
constexpr int kPackingEncrypted = -9;
// A member of a packed log that is packed itself.
constexpr int kPackingNested = -10;
// An archive that ends where a member ends, without its end (a tar without
// its end blocks): whatever came after is missing.
constexpr int kPackingCut = -11;

// The reason for a failed system call, in German for the errors a user
// meets (a full disk, no permission, a missing file); other errors keep the
// system's own text.
std::string ErrorReason(int error);

}  // namespace durvo

#endif  // DURVO_PLATFORM_FILE_ERROR_H_
