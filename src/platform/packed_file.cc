#include "platform/packed_file.h"

#include <algorithm>
#include <cerrno>
#include <utility>

#include "platform/file_error.h"

#if defined(DURVO_HAVE_LIBARCHIVE)
#include <archive.h>
#include <archive_entry.h>
#include <zlib.h>
#endif

namespace durvo {
namespace {

using namespace std::string_view_literals;

// What libarchive is handed per read of the file.
constexpr std::size_t kFileBlock = 1 << 16;

constexpr std::string_view kGzipSignature = "\x1F\x8B"sv;
constexpr std::string_view k7zSignature = "7z\xBC\xAF\x27\x1C"sv;
constexpr std::string_view kTarSignature = "ustar"sv;
constexpr std::size_t kTarSignatureAt = 257;

bool StartsWith(std::string_view text, std::string_view prefix,
                std::size_t at = 0) {
  return text.size() >= at + prefix.size() &&
         text.substr(at, prefix.size()) == prefix;
}

}  // namespace

bool LooksPacked(std::string_view head) {
  return StartsWith(head, kGzipSignature) || StartsWith(head, "BZh"sv) ||
         StartsWith(head,
                    "\xFD"
                    "7zXZ\0"sv) ||                      // xz
         StartsWith(head, "PK\x03\x04"sv) ||            // zip
         StartsWith(head, "PK\x05\x06"sv) ||            // empty zip
         StartsWith(head, k7zSignature) ||              // 7z
         (StartsWith(head, "-l"sv, 2) && head.size() > 6 &&
          (head[4] == 'h' || head[4] == 'z') && head[6] == '-') ||  // LHA
         StartsWith(head, kTarSignature, kTarSignatureAt);          // tar
}

Status ReadHead(const FileHandle& file, std::string& head) {
  head.resize(kPackedHeadSize);
  std::size_t have = 0;
  // A pipe may give its start in pieces.
  while (have < head.size()) {
    std::size_t done = 0;
    if (const int error = file.file_system().Read(file.fd(), head.data() + have,
                                                  head.size() - have, done);
        error != 0) {
      head.clear();
      return Status::Io(file.path(), error);
    }
    if (done == 0) break;
    have += done;
  }
  head.resize(have);
  return Status::Ok();
}

#if defined(DURVO_HAVE_LIBARCHIVE)

bool ReadsPackedFiles() { return true; }

// A gzip file, unpacked here rather than by libarchive, whose gzip reader
// takes each member's checksum and length in its trailer on trust: a
// flipped bit in the data gave other calls and no error. zlib compares
// both. Members may follow each other (`cat a.gz b.gz`); behind the last
// only zero bytes may stand, as padding. Anything else there is damage: a
// member whose signature was hit would otherwise go unread without a word.
class PackedFile::GzipStream {
 public:
  GzipStream() : block_(new char[kFileBlock]) {
    stream_.zalloc = Z_NULL;
    stream_.zfree = Z_NULL;
    stream_.opaque = Z_NULL;
    // 16: the gzip wrapper, its header and trailer checked.
    initialised_ = inflateInit2(&stream_, 16 + MAX_WBITS) == Z_OK;
  }
  ~GzipStream() {
    if (initialised_) inflateEnd(&stream_);
  }
  GzipStream(const GzipStream&) = delete;
  GzipStream& operator=(const GzipStream&) = delete;

  // Unpacks the next bytes into `bytes` (0 of them at the end), taking the
  // file's bytes from `packed`. False for damage, or a failed read.
  bool Next(PackedFile& packed, const void*& bytes, std::size_t& size) {
    size = 0;
    if (!initialised_) return false;
    while (state_ != State::kEnd) {
      if (stream_.avail_in == 0 && !file_ended_) {
        const char* in = nullptr;
        std::size_t in_size = 0;
        if (!packed.NextFileBytes(in, in_size)) return false;
        file_ended_ = in_size == 0;
        // zlib takes its input as unsigned bytes it does not change.
        stream_.next_in =
            reinterpret_cast<Bytef*>(const_cast<char*>(in));  // NOLINT
        stream_.avail_in = static_cast<uInt>(in_size);
      }
      if (state_ == State::kBetweenMembers) {
        if (stream_.avail_in == 0) {
          // The file has ended, after a whole member.
          state_ = State::kEnd;
          break;
        }
        if (stream_.next_in[0] == 0) {
          state_ = State::kPadding;
        } else {
          if (inflateReset(&stream_) != Z_OK) return false;
          state_ = State::kInMember;
        }
      }
      if (state_ == State::kPadding) {
        if (stream_.avail_in == 0) {
          state_ = State::kEnd;
          break;
        }
        const Bytef* const begin = stream_.next_in;
        const Bytef* const end = begin + stream_.avail_in;
        if (std::find_if(begin, end, [](Bytef byte) { return byte != 0; }) !=
            end) {
          return false;
        }
        stream_.next_in += stream_.avail_in;
        stream_.avail_in = 0;
        continue;
      }
      stream_.next_out = reinterpret_cast<Bytef*>(block_.get());
      stream_.avail_out = static_cast<uInt>(kFileBlock);
      const int result = inflate(&stream_, Z_NO_FLUSH);
      size = kFileBlock - stream_.avail_out;
      if (result == Z_STREAM_END) {
        state_ = State::kBetweenMembers;
      } else if (result == Z_BUF_ERROR) {
        // No progress: the file ended inside a member.
        if (size == 0 && stream_.avail_in == 0 && file_ended_) return false;
      } else if (result != Z_OK) {
        return false;  // a checksum, a length, or the data itself
      }
      if (size > 0) break;
    }
    bytes = block_.get();
    return true;
  }

  bool ended() const { return state_ == State::kEnd; }

 private:
  enum class State { kInMember, kBetweenMembers, kPadding, kEnd };

  z_stream stream_{};
  bool initialised_ = false;
  State state_ = State::kInMember;
  bool file_ended_ = false;
  std::unique_ptr<char[]> block_;  // unpacked
};

namespace {

std::uint64_t LittleEndian(std::string_view bytes) {
  std::uint64_t value = 0;
  for (std::size_t i = bytes.size(); i-- > 0;) {
    value = value << 8 | static_cast<unsigned char>(bytes[i]);
  }
  return value;
}

// Reads `size` bytes of `file` from `offset` into `bytes`, fewer at its end.
int ReadAt(const FileHandle& file, std::int64_t offset, std::size_t size,
           std::string& bytes) {
  bytes.resize(size);
  if (const int error = file.file_system().Seek(file.fd(), offset);
      error != 0) {
    return error;
  }
  std::size_t have = 0;
  while (have < size) {
    std::size_t done = 0;
    if (const int error = file.file_system().Read(
            file.fd(), bytes.data() + have, size - have, done);
        error != 0) {
      return error;
    }
    if (done == 0) break;
    have += done;
  }
  bytes.resize(have);
  return 0;
}

// How many entries the directory at the end of the zip `file` says it
// holds, as its end record (or the zip64 one) gives them; nothing where
// there is no end record to go by. libarchive reads the directory entry by
// entry and ends quietly where one is damaged: a flipped bit in the first
// made the whole archive pass for empty.
int ZipDirectoryEntries(const FileHandle& file,
                        std::optional<std::uint64_t>& entries) {
  entries.reset();
  constexpr std::size_t kEndRecord = 22;
  constexpr std::size_t kLongestComment = 0xFFFF;
  std::int64_t size = 0;
  if (const int error = file.file_system().SeekToEnd(file.fd(), size);
      error != 0) {
    return error;
  }
  const std::int64_t from =
      std::max<std::int64_t>(0, size - static_cast<std::int64_t>(
                                           kEndRecord + kLongestComment));
  std::string tail;
  if (const int error = ReadAt(file, from, static_cast<std::size_t>(size - from),
                               tail);
      error != 0) {
    return error;
  }
  // The last end record whose comment reaches the file's end, as unzip
  // looks for it.
  if (tail.size() < kEndRecord) return 0;
  for (std::size_t at = tail.size() - kEndRecord + 1; at-- > 0;) {
    const std::string_view record = std::string_view(tail).substr(at);
    if (!record.starts_with("PK\x05\x06"sv) ||
        at + kEndRecord + LittleEndian(record.substr(20, 2)) != tail.size()) {
      continue;
    }
    const std::uint64_t count = LittleEndian(record.substr(10, 2));
    if (count != 0xFFFF) {
      entries = count;
      return 0;
    }
    // zip64: a locator right before the end record leads to its own.
    constexpr std::size_t kLocator = 20;
    constexpr std::size_t kRecord64 = 56;
    if (at < kLocator) return 0;
    const std::string_view locator =
        std::string_view(tail).substr(at - kLocator, kLocator);
    const std::uint64_t offset = LittleEndian(locator.substr(8, 8));
    if (!locator.starts_with("PK\x06\x07"sv) ||
        offset > static_cast<std::uint64_t>(size)) {
      return 0;
    }
    std::string record64;
    if (const int error = ReadAt(file, static_cast<std::int64_t>(offset),
                                 kRecord64, record64);
        error != 0) {
      return error;
    }
    if (record64.size() == kRecord64 && record64.starts_with("PK\x06\x06"sv)) {
      entries = LittleEndian(std::string_view(record64).substr(32, 8));
    }
    return 0;
  }
  return 0;
}

}  // namespace

// libarchive's callbacks, with the file behind them.
struct PackedFileCallbacks {
  static la_ssize_t Read(::archive* archive, void* data, const void** buffer) {
    auto& self = *static_cast<PackedFile*>(data);
    std::size_t size = 0;
    if (!self.NextBytes(*buffer, size)) {
      archive_set_error(archive, self.read_error_ != 0 ? EIO : EINVAL,
                        self.read_error_ != 0 ? "read failed" : "damaged");
      return -1;
    }
    return static_cast<la_ssize_t>(size);
  }

  static la_int64_t Seek(::archive* archive, void* data, la_int64_t offset,
                         int whence) {
    auto& self = *static_cast<PackedFile*>(data);
    FileSystem& file_system = self.file_.file_system();
    std::int64_t target = offset;
    if (whence == SEEK_CUR) target = self.position_ + offset;
    if (whence == SEEK_END) {
      std::int64_t size = 0;
      if (const int error = file_system.SeekToEnd(self.file_.fd(), size);
          error != 0) {
        self.read_error_ = error;
        archive_set_error(archive, EIO, "seek failed");
        return ARCHIVE_FATAL;
      }
      target = size + offset;
    }
    if (target < 0) {
      archive_set_error(archive, EINVAL, "seek before the start");
      return ARCHIVE_FATAL;
    }
    if (const int error = file_system.Seek(self.file_.fd(), target);
        error != 0) {
      self.read_error_ = error;
      archive_set_error(archive, EIO, "seek failed");
      return ARCHIVE_FATAL;
    }
    self.position_ = target;
    return target;
  }
};

PackedFile::PackedFile(const FileHandle& file, std::string head)
    : PackedFile(file, std::move(head), Parts::kMembers) {}

PackedFile::PackedFile(const FileHandle& file, std::string head, Parts parts)
    : file_(file),
      head_(std::move(head)),
      block_(new char[kFileBlock]),
      parts_(parts) {
  // A gzip file gives libarchive its bytes unpacked, which cannot be
  // sought in.
  if (StartsWith(head_, kGzipSignature)) gzip_ = std::make_unique<GzipStream>();
  seekable_ = file.kind() == FileKind::kRegular && !gzip_;
}

PackedFile::~PackedFile() {
  if (archive_ != nullptr) archive_read_free(archive_);
}

Status PackedFile::FailedWith(int reason) const {
  return Status::BadDataIn(
      member_name_.empty() || damage_in_file_ ? file_.path() : member_name_,
      reason);
}

Status PackedFile::Failed() const {
  if (read_error_ != 0) return Status::Io(file_.path(), read_error_);
  // libarchive names its own reasons in English only; the ones a user can
  // do something about are told apart. (It can be asked only once a format
  // has taken the archive: before, it reads a format that is none.)
  if (archive_open_ && archive_read_has_encrypted_entries(archive_) > 0) {
    return FailedWith(kPackingEncrypted);
  }
  return FailedWith(reason_ != 0 ? reason_ : kDamagedPacking);
}

bool PackedFile::NextFileBytes(const char*& bytes, std::size_t& size) {
  if (head_given_ < head_.size()) {
    bytes = head_.data() + head_given_;
    size = head_.size() - head_given_;
    head_given_ = head_.size();
    return true;
  }
  size = 0;
  if (const int error = file_.file_system().Read(file_.fd(), block_.get(),
                                                 kFileBlock, size);
      error != 0) {
    read_error_ = error;
    return false;
  }
  position_ += static_cast<std::int64_t>(size);
  bytes = block_.get();
  return true;
}

bool PackedFile::NextBytes(const void*& bytes, std::size_t& size) {
  if (gzip_) {
    // The compression holds the whole archive: its damage is the file's,
    // not the member's that was being read.
    if (gzip_->Next(*this, bytes, size)) return true;
    damage_in_file_ = true;
    return false;
  }
  const char* file_bytes = nullptr;
  if (!NextFileBytes(file_bytes, size)) return false;
  bytes = file_bytes;
  return true;
}

Status PackedFile::ReadGzipToEnd() {
  while (!gzip_->ended()) {
    const void* bytes = nullptr;
    std::size_t size = 0;
    if (!gzip_->Next(*this, bytes, size)) {
      damage_in_file_ = true;
      return Failed();
    }
  }
  return Status::Ok();
}

Status PackedFile::Open() {
  opened_ = true;
  // 7z keeps its directory at the end: libarchive must seek to it.
  if (!seekable_ && !gzip_ && StartsWith(head_, k7zSignature)) {
    return Status::BadDataIn(file_.path(), kPackingNeedsFile);
  }
  archive_ = archive_read_new();
  if (archive_ == nullptr) return Status::Io(file_.path(), ENOMEM);
  // The formats the tool names, and no more: libarchive's others include
  // readers that open files named inside the archive (mtree) and filters
  // that run other programs. gzip is unpacked here (GzipStream).
  archive_read_support_filter_bzip2(archive_);
  archive_read_support_filter_xz(archive_);
  if (parts_ == Parts::kMembers) {
    archive_read_support_format_zip(archive_);
    archive_read_support_format_lha(archive_);
    archive_read_support_format_tar(archive_);
    archive_read_support_format_7zip(archive_);
  }
  // A file that is only compressed has no members: it is one.
  archive_read_support_format_raw(archive_);
  if (seekable_) {
    // From the start again, so that an archive may seek in it.
    if (const int error = file_.file_system().Seek(file_.fd(), 0); error != 0) {
      return Status::Io(file_.path(), error);
    }
    head_.clear();
    position_ = 0;
    archive_read_set_seek_callback(archive_, PackedFileCallbacks::Seek);
  }
  archive_read_set_read_callback(archive_, PackedFileCallbacks::Read);
  archive_read_set_callback_data(archive_, this);
  if (archive_read_open1(archive_) != ARCHIVE_OK) return Failed();
  archive_open_ = true;
  return Status::Ok();
}

Status PackedFile::NextMember(bool& found) {
  found = false;
  if (!opened_) DURVO_RETURN_IF_ERROR(Open());
  while (true) {
    // A tar archive ends with blocks of zeros, which its reader takes in
    // as it meets them; without them the archive ends where a member does,
    // and libarchive takes that for a clean end. So the bytes taken in by
    // the end are counted from where the member before was whole.
    if (in_member_ && archive_read_data_skip(archive_) != ARCHIVE_OK) {
      return Failed();
    }
    in_member_ = false;
    const la_int64_t whole = archive_filter_bytes(archive_, 0);
    archive_entry* entry = nullptr;
    const int result = archive_read_next_header(archive_, &entry);
    if (result == ARCHIVE_EOF) {
      member_name_.clear();
      if ((archive_format(archive_) & ARCHIVE_FORMAT_BASE_MASK) ==
              ARCHIVE_FORMAT_TAR &&
          archive_filter_bytes(archive_, 0) - whole <
              static_cast<la_int64_t>(kPackedHeadSize)) {
        return FailedWith(kPackingCut);
      }
      if (gzip_) return ReadGzipToEnd();
      if (seekable_ && (archive_format(archive_) & ARCHIVE_FORMAT_BASE_MASK) ==
                           ARCHIVE_FORMAT_ZIP) {
        std::optional<std::uint64_t> listed;
        if (const int error = ZipDirectoryEntries(file_, listed); error != 0) {
          return Status::Io(file_.path(), error);
        }
        if (listed && *listed != entries_) return FailedWith(kDamagedPacking);
      }
      return Status::Ok();
    }
    if (result < ARCHIVE_WARN) return Failed();
    ++entries_;
    in_member_ = true;
    only_compressed_ = archive_format(archive_) == ARCHIVE_FORMAT_RAW;
    compressed_ = archive_filter_code(archive_, 0) != ARCHIVE_FILTER_NONE;
    if (only_compressed_) {
      // A file that looked packed but that no format reads, and that no
      // compression undid, comes as the raw format's one member: the
      // archive is damaged where its format would have been known.
      if (!gzip_ && !compressed_) {
        return FailedWith(kDamagedPacking);
      }
      member_name_ = file_.path();
      member_modified_.reset();
    } else {
      const char* path = archive_entry_pathname(entry);
      member_name_ = file_.path() + ":" + (path != nullptr ? path : "?");
      member_modified_.reset();
      if (archive_entry_mtime_is_set(entry) && archive_entry_mtime(entry) != 0) {
        member_modified_ = archive_entry_mtime(entry);
      }
    }
    if (archive_entry_filetype(entry) != AE_IFREG) continue;
    if (archive_entry_is_encrypted(entry)) return FailedWith(kPackingEncrypted);
    found = true;
    return Status::Ok();
  }
}

Status PackedFile::Read(char* data, std::size_t size, std::size_t& done) {
  done = 0;
  const la_ssize_t read = archive_read_data(archive_, data, size);
  if (read < 0) return Failed();
  done = static_cast<std::size_t>(read);
  return Status::Ok();
}

namespace {

// Reads the current member of `packed` to its end; `head` gets its first
// kPackedHeadSize bytes.
Status ReadMemberToEnd(PackedFile& packed, char* block, std::string& head) {
  head.clear();
  while (true) {
    std::size_t done = 0;
    DURVO_RETURN_IF_ERROR(packed.Read(block, kFileBlock, done));
    if (done == 0) return Status::Ok();
    if (head.size() < kPackedHeadSize) {
      head.append(block, std::min(done, kPackedHeadSize - head.size()));
    }
  }
}

// Every member to its end; whether the file is an archive in a
// compression that libarchive undid.
Status CheckMembers(const FileHandle& file, std::string head, char* block,
                    bool& compressed_archive) {
  PackedFile packed(file, std::move(head));
  std::string member_head;
  while (true) {
    bool found = false;
    DURVO_RETURN_IF_ERROR(packed.NextMember(found));
    if (!found) break;
    DURVO_RETURN_IF_ERROR(ReadMemberToEnd(packed, block, member_head));
    if (LooksPacked(member_head)) {
      // A tar in a compressed file that libarchive read as bytes is a tar
      // it could not read; anything else packed is packed twice.
      const bool damaged_tar =
          packed.only_compressed() &&
          StartsWith(member_head, kTarSignature, kTarSignatureAt);
      return Status::BadDataIn(packed.member_name(),
                               damaged_tar ? kDamagedPacking : kPackingNested);
    }
  }
  compressed_archive = packed.compressed_archive();
  return Status::Ok();
}

}  // namespace

Status CheckPackedWhole(const FileHandle& file, std::string head) {
  std::unique_ptr<char[]> block(new char[kFileBlock]);
  bool compressed_archive = false;
  DURVO_RETURN_IF_ERROR(CheckMembers(file, head, block.get(), compressed_archive));
  // Only a file can be read twice.
  if (!compressed_archive || file.kind() != FileKind::kRegular) {
    return Status::Ok();
  }
  PackedFile whole(file, std::move(head), PackedFile::Parts::kWhole);
  bool found = false;
  DURVO_RETURN_IF_ERROR(whole.NextMember(found));
  if (!found) return Status::Ok();
  std::string member_head;
  return ReadMemberToEnd(whole, block.get(), member_head);
}

#else  // a build without libarchive

bool ReadsPackedFiles() { return false; }

class PackedFile::GzipStream {};

PackedFile::PackedFile(const FileHandle& file, std::string head)
    : file_(file), head_(std::move(head)) {}
PackedFile::PackedFile(const FileHandle& file, std::string head, Parts)
    : PackedFile(file, std::move(head)) {}
PackedFile::~PackedFile() = default;
Status PackedFile::Failed() const {
  return Status::BadDataIn(file_.path(), kPackingNotBuiltIn);
}
Status PackedFile::FailedWith(int) const { return Failed(); }
Status PackedFile::Open() { return Failed(); }
bool PackedFile::NextBytes(const void*&, std::size_t& size) {
  size = 0;
  return false;
}
bool PackedFile::NextFileBytes(const char*&, std::size_t& size) {
  size = 0;
  return false;
}
Status PackedFile::ReadGzipToEnd() { return Failed(); }
Status PackedFile::NextMember(bool& found) {
  found = false;
  return Failed();
}
Status PackedFile::Read(char*, std::size_t, std::size_t& done) {
  done = 0;
  return Failed();
}
Status CheckPackedWhole(const FileHandle& file, std::string head) {
  PackedFile packed(file, std::move(head));
  bool found = false;
  return packed.NextMember(found);
}

#endif

}  // namespace durvo
