#include "platform/packed_file.h"

#include <cerrno>
#include <utility>

#include "platform/file_error.h"

#if defined(DURVO_HAVE_LIBARCHIVE)
#include <archive.h>
#include <archive_entry.h>
#endif

namespace durvo {
namespace {

// What libarchive is handed per read of the file.
constexpr std::size_t kFileBlock = 1 << 16;

bool StartsWith(std::string_view text, std::string_view prefix,
                std::size_t at = 0) {
  return text.size() >= at + prefix.size() &&
         text.substr(at, prefix.size()) == prefix;
}

}  // namespace

bool LooksPacked(std::string_view head) {
  using namespace std::string_view_literals;
  return StartsWith(head, "\x1F\x8B"sv) ||  // gzip
         StartsWith(head, "BZh"sv) ||       // bzip2
         StartsWith(head,
                    "\xFD"
                    "7zXZ\0"sv) ||                    // xz
         StartsWith(head, "PK\x03\x04"sv) ||          // zip
         StartsWith(head, "PK\x05\x06"sv) ||          // empty zip
         StartsWith(head, "7z\xBC\xAF\x27\x1C"sv) ||  // 7z
         (StartsWith(head, "-l"sv, 2) && head.size() > 6 &&
          (head[4] == 'h' || head[4] == 'z') && head[6] == '-') ||  // LHA, LZH
         StartsWith(head, "ustar"sv, 257);                          // tar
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
      return Status::FileFailed(file.path(), error);
    }
    if (done == 0) break;
    have += done;
  }
  head.resize(have);
  return Status::Ok();
}

#if defined(DURVO_HAVE_LIBARCHIVE)

bool ReadsPackedFiles() { return true; }

// libarchive's callbacks, with the file behind them.
struct PackedFileCallbacks {
  static la_ssize_t Read(::archive* archive, void* data, const void** buffer) {
    auto& self = *static_cast<PackedFile*>(data);
    if (self.head_given_ < self.head_.size()) {
      *buffer = self.head_.data() + self.head_given_;
      const std::size_t given = self.head_.size() - self.head_given_;
      self.head_given_ = self.head_.size();
      return static_cast<la_ssize_t>(given);
    }
    std::size_t done = 0;
    if (const int error = self.file_.file_system().Read(
            self.file_.fd(), self.block_.get(), kFileBlock, done);
        error != 0) {
      self.read_error_ = error;
      archive_set_error(archive, EIO, "read failed");
      return -1;
    }
    self.position_ += static_cast<std::int64_t>(done);
    *buffer = self.block_.get();
    return static_cast<la_ssize_t>(done);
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
    : file_(file),
      head_(std::move(head)),
      seekable_(file.kind() == FileKind::kRegular),
      block_(new char[kFileBlock]) {}

PackedFile::~PackedFile() {
  if (archive_ != nullptr) archive_read_free(archive_);
}

Status PackedFile::Failed() const {
  if (read_error_ != 0) return Status::FileFailed(file_.path(), read_error_);
  return Status::FileFailed(member_name_.empty() ? file_.path() : member_name_,
                            kDamagedPacking);
}

Status PackedFile::Open() {
  opened_ = true;
  // 7z keeps its directory at the end: libarchive must seek to it.
  if (!seekable_ && StartsWith(head_, "7z\xBC\xAF\x27\x1C")) {
    return Status::FileFailed(file_.path(), kPackingNeedsFile);
  }
  archive_ = archive_read_new();
  if (archive_ == nullptr) return Status::FileFailed(file_.path(), ENOMEM);
  archive_read_support_filter_all(archive_);
  archive_read_support_format_all(archive_);
  // A file that is only compressed has no members: it is one.
  archive_read_support_format_raw(archive_);
  if (seekable_) {
    // From the start again, so that an archive may seek in it.
    if (const int error = file_.file_system().Seek(file_.fd(), 0); error != 0) {
      return Status::FileFailed(file_.path(), error);
    }
    head_.clear();
    position_ = 0;
    archive_read_set_seek_callback(archive_, PackedFileCallbacks::Seek);
  }
  archive_read_set_read_callback(archive_, PackedFileCallbacks::Read);
  archive_read_set_callback_data(archive_, this);
  if (archive_read_open1(archive_) != ARCHIVE_OK) return Failed();
  return Status::Ok();
}

Status PackedFile::NextMember(bool& found) {
  found = false;
  if (!opened_) DURVO_RETURN_IF_ERROR(Open());
  while (true) {
    archive_entry* entry = nullptr;
    const int result = archive_read_next_header(archive_, &entry);
    if (result == ARCHIVE_EOF) return Status::Ok();
    if (result < ARCHIVE_WARN) return Failed();
    if (archive_entry_filetype(entry) != AE_IFREG) continue;
    if (archive_format(archive_) == ARCHIVE_FORMAT_RAW) {
      member_name_ = file_.path();
    } else {
      const char* path = archive_entry_pathname(entry);
      member_name_ = file_.path() + ":" + (path != nullptr ? path : "?");
    }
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

#else  // a build without libarchive

bool ReadsPackedFiles() { return false; }

PackedFile::PackedFile(const FileHandle& file, std::string head)
    : file_(file), head_(std::move(head)) {}
PackedFile::~PackedFile() = default;
Status PackedFile::Failed() const {
  return Status::FileFailed(file_.path(), kPackingNotBuiltIn);
}
Status PackedFile::Open() { return Failed(); }
Status PackedFile::NextMember(bool& found) {
  found = false;
  return Failed();
}
Status PackedFile::Read(char*, std::size_t, std::size_t& done) {
  done = 0;
  return Failed();
}

#endif

}  // namespace durvo
