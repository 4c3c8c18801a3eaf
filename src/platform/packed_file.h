#ifndef DURVO_PLATFORM_PACKED_FILE_H_
#define DURVO_PLATFORM_PACKED_FILE_H_

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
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
// member far larger than its archive costs time, never memory. Every
// checksum and length the format keeps is compared as the bytes go by: a
// member that unpacks to other bytes than were packed fails, and so does an
// archive that ends before its end (a tar without its end blocks).
class PackedFile : public ByteSource {
 public:
  // `file` is open and `head` holds the bytes already read from it; the
  // handle must outlive this object. A regular file is read again from its
  // start, and may be an archive that needs to seek (7z); anything else
  // goes on after `head`.
  PackedFile(const FileHandle& file, std::string head);
  // kWhole: the file unpacked as one stream, its archive not taken apart:
  // one member, whatever the compression around an archive holds, to its
  // end.
  enum class Parts { kMembers, kWhole };
  PackedFile(const FileHandle& file, std::string head, Parts parts);
  ~PackedFile() override;
  PackedFile(const PackedFile&) = delete;
  PackedFile& operator=(const PackedFile&) = delete;

  // Moves to the next member that is a file (directories and links are
  // passed over); `found` false at the end. A damaged, encrypted or cut
  // archive is bad data, with the archive named, and the member where it
  // has one.
  Status NextMember(bool& found);
  // The member as the outputs name it: "ARCHIVE:MEMBER", or the file's own
  // name for a file that is only compressed.
  const std::string& member_name() const { return member_name_; }
  // When the member was last written, in seconds since 1970, as the
  // archive keeps it: nothing for a file that is only compressed, or where
  // the archive keeps no date (or 0, which archivers write for none).
  std::optional<std::int64_t> member_modified() const {
    return member_modified_;
  }
  // Whether the file is only compressed: its one member is the whole file
  // unpacked.
  bool only_compressed() const { return only_compressed_; }
  // Whether libarchive undid a compression around an archive (bzip2, xz).
  // Its reader ends with the archive's end, which may lie before the
  // compression's last checksum: the check reads that in a pass of its
  // own.
  bool compressed_archive() const {
    return compressed_ && !only_compressed_;
  }

  // The current member's bytes.
  Status Read(char* data, std::size_t size, std::size_t& done) override;

 private:
  class GzipStream;

  Status Failed() const;
  Status FailedWith(int reason) const;
  Status Open();
  // The file's next bytes as libarchive is to see them: as they stand, or
  // unpacked from gzip; `size` 0 at the end. False on a failure, which
  // read_error_ or reason_ tell.
  bool NextBytes(const void*& bytes, std::size_t& size);
  bool NextFileBytes(const char*& bytes, std::size_t& size);
  // Reads a gzip file on to its end once the archive in it has ended, so
  // that its last checksum is compared too.
  Status ReadGzipToEnd();

  const FileHandle& file_;
  std::string head_;  // handed to libarchive before the file's rest
  std::size_t head_given_ = 0;
  bool seekable_ = false;
  std::int64_t position_ = 0;      // in the file, where it is seekable
  std::unique_ptr<char[]> block_;  // what the file gives libarchive
  std::unique_ptr<GzipStream> gzip_;
  int read_error_ = 0;  // of the file, as the system gave it
  int reason_ = 0;      // the tool's own reason for a failure, if any
  bool damage_in_file_ = false;  // not in one member
  ::archive* archive_ = nullptr;
  bool opened_ = false;
  bool archive_open_ = false;  // libarchive took it
  std::uint64_t entries_ = 0;  // of every kind, as libarchive gave them
  bool in_member_ = false;
  bool only_compressed_ = false;
  bool compressed_ = false;
  Parts parts_ = Parts::kMembers;
  std::string member_name_;
  std::optional<std::int64_t> member_modified_;

  friend struct PackedFileCallbacks;
};

// Whether the packed `file`, which begins with `head` (read from it
// already), can be read whole: every member unpacked to its end, each to
// the checksum and length its archive keeps, and none of them packed
// itself. The file is left where the reading ended. A failure is bad data
// with one of the packing reasons of file_error.h, or the file's read
// error.
Status CheckPackedWhole(const FileHandle& file, std::string head);

}  // namespace durvo

#endif  // DURVO_PLATFORM_PACKED_FILE_H_
