#ifndef DURVO_PLATFORM_PACKED_FILE_H_
#define DURVO_PLATFORM_PACKED_FILE_H_

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "base/status.h"
#include "platform/byte_source.h"
#include "platform/file_handle.h"

struct archive;

namespace durvo {

// How many bytes of a file's start tell whether it is packed: the tar
// signature stands at byte 257.
inline constexpr std::size_t kPackedHeadSize = 512;

// Whether a file that begins with `head` is packed, by its content alone:
// gzip, bzip2, xz, zip, 7z, LHA/LZH or tar. A mailer's log is text and
// begins with none of these.
bool LooksPacked(std::string_view head);

// Reads the first kPackedHeadSize bytes of `file` (fewer at its end) into
// `head`, from where it stands.
Status ReadHead(const FileHandle& file, std::string& head);

// Whether this build reads packed files.
bool ReadsPackedFiles();

// A packed log: a compressed file, or an archive whose members are logs.
// Its members are unpacked as they are read, a block at a time, so that a
// member far larger than its archive costs time, never memory.
class PackedFile : public ByteSource {
 public:
  // `file` is open and `head` holds the bytes already read from it; the
  // handle must outlive this object. A regular file is read again from its
  // start, and may be an archive that needs to seek (7z); anything else
  // goes on after `head`.
  PackedFile(const FileHandle& file, std::string head);
  ~PackedFile() override;
  PackedFile(const PackedFile&) = delete;
  PackedFile& operator=(const PackedFile&) = delete;

  // Moves to the next member that is a file (directories and links are
  // passed over); `found` false at the end. A damaged archive fails with
  // the archive named, and the member where it has one.
  Status NextMember(bool& found);
  // The member as the outputs name it: "ARCHIVE:MEMBER", or the file's own
  // name for a file that is only compressed.
  const std::string& member_name() const { return member_name_; }

  // The current member's bytes.
  Status Read(char* data, std::size_t size, std::size_t& done) override;

 private:
  Status Failed() const;
  Status Open();

  const FileHandle& file_;
  std::string head_;  // handed to libarchive before the file's rest
  std::size_t head_given_ = 0;
  bool seekable_ = false;
  std::int64_t position_ = 0;      // in the file, where it is seekable
  std::unique_ptr<char[]> block_;  // what the file gives libarchive
  int read_error_ = 0;             // of the file, as the system gave it
  ::archive* archive_ = nullptr;
  bool opened_ = false;
  std::string member_name_;

  friend struct PackedFileCallbacks;
};

}  // namespace durvo

#endif  // DURVO_PLATFORM_PACKED_FILE_H_
