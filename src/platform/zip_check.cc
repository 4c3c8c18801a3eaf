#include "platform/zip_check.h"

// zlib comes with libxlsxwriter, the one writer of the archives checked.
#if defined(DURVO_HAVE_XLSXWRITER)
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/file_error.h"
#include "platform/file_handle.h"
#include "platform/file_system.h"
#include "platform/xml_check.h"

namespace durvo {
namespace {

constexpr std::size_t kEndRecordSize = 22;
constexpr std::size_t kCentralHeaderSize = 46;
constexpr std::size_t kLocalHeaderSize = 30;
// A workbook's directory names a few dozen members; anything far beyond is
// no archive of this library's.
constexpr std::size_t kMaxDirectorySize = 1 << 20;
constexpr std::size_t kBlock = 64 * 1024;
constexpr std::size_t kMaxComment = 255;

std::uint32_t Little(std::string_view bytes, std::size_t at,
                     std::size_t width) {
  std::uint32_t value = 0;
  for (std::size_t i = width; i-- > 0;) {
    value = value << 8 | static_cast<std::uint32_t>(
                             static_cast<unsigned char>(bytes[at + i]));
  }
  return value;
}

// Reads exactly `size` bytes at `offset`; EIO where the file ends first.
int ReadAt(FileSystem& file_system, int fd, std::int64_t offset, char* data,
           std::size_t size) {
  if (const int error = file_system.Seek(fd, offset); error != 0) return error;
  std::size_t have = 0;
  while (have < size) {
    std::size_t done = 0;
    if (const int error =
            file_system.Read(fd, data + have, size - have, done);
        error != 0) {
      return error;
    }
    if (done == 0) return EIO;
    have += done;
  }
  return 0;
}

struct Member {
  std::string name;
  std::uint32_t method = 0;
  std::uint32_t crc = 0;
  std::uint32_t packed_size = 0;
  std::uint32_t size = 0;
  std::uint32_t local_offset = 0;
};

bool IsXml(std::string_view name) {
  return name.ends_with(".xml") || name.ends_with(".rels");
}

// Unpacks one member and compares it with what the directory says of it.
bool MemberIsWhole(FileSystem& file_system, int fd, const Member& member,
                   std::vector<char>& in, std::vector<char>& out) {
  char local[kLocalHeaderSize];
  if (ReadAt(file_system, fd, member.local_offset, local, sizeof local) != 0) {
    return false;
  }
  const std::string_view header(local, sizeof local);
  if (Little(header, 0, 4) != 0x04034b50) return false;
  std::int64_t offset =
      std::int64_t{member.local_offset} + std::int64_t{kLocalHeaderSize} +
      std::int64_t{Little(header, 26, 2)} + std::int64_t{Little(header, 28, 2)};
  if (member.method != 0 && member.method != Z_DEFLATED) return false;

  z_stream stream{};
  if (member.method == Z_DEFLATED &&
      inflateInit2(&stream, -MAX_WBITS) != Z_OK) {
    return false;
  }
  uLong crc = crc32(0, nullptr, 0);
  std::uint64_t size = 0;
  // Every row of the tool's sheets is written, so their numbers run on.
  XmlCheck xml(member.name.starts_with("xl/worksheets/sheet"));
  const bool is_xml = IsXml(member.name);
  const auto take = [&](const char* data, std::size_t length) {
    crc = crc32(crc, reinterpret_cast<const Bytef*>(data),
                static_cast<uInt>(length));
    size += length;
    if (is_xml) xml.Feed(std::string_view(data, length));
  };

  bool whole = true;
  int inflated = Z_OK;
  std::uint32_t left = member.packed_size;
  while (whole && left > 0 && inflated != Z_STREAM_END) {
    const std::size_t chunk = std::min<std::size_t>(left, in.size());
    if (ReadAt(file_system, fd, offset, in.data(), chunk) != 0) {
      whole = false;
      break;
    }
    offset += static_cast<std::int64_t>(chunk);
    left -= static_cast<std::uint32_t>(chunk);
    if (member.method == 0) {
      take(in.data(), chunk);
      continue;
    }
    stream.next_in = reinterpret_cast<Bytef*>(in.data());
    stream.avail_in = static_cast<uInt>(chunk);
    do {
      stream.next_out = reinterpret_cast<Bytef*>(out.data());
      stream.avail_out = static_cast<uInt>(out.size());
      inflated = inflate(&stream, Z_NO_FLUSH);
      if (inflated != Z_OK && inflated != Z_STREAM_END) {
        whole = false;
        break;
      }
      take(out.data(), out.size() - stream.avail_out);
    } while (stream.avail_out == 0 && inflated != Z_STREAM_END);
  }
  if (member.method == Z_DEFLATED) {
    whole = whole && inflated == Z_STREAM_END;
    inflateEnd(&stream);
  }
  if (!whole || crc != member.crc || size != member.size) return false;
  return !is_xml || xml.Whole();
}

}  // namespace

Status CheckZipMembers(FileSystem& file_system, const std::string& path,
                       const std::string& shown_path) {
  FileHandle file(file_system);
  DURVO_RETURN_IF_ERROR(file.Open(path, FileSystem::Access::kReadRegular)
                            .OfFile(shown_path));
  const Status damaged = Status::Io(shown_path, kWorkbookIncomplete);
  std::int64_t file_size = 0;
  if (const int error = file_system.SeekToEnd(file.fd(), file_size);
      error != 0) {
    return Status::Io(shown_path, error);
  }
  if (file_size < std::int64_t{kEndRecordSize}) return damaged;

  // The end record closes the file, followed only by the archive's comment:
  // none as the library writes it, the tool's mark once copied. A comment
  // longer than the tail read is no workbook's.
  char tail[kEndRecordSize + kMaxComment];
  const auto tail_size = static_cast<std::size_t>(
      std::min<std::int64_t>(file_size, std::int64_t{sizeof tail}));
  if (const int error =
          ReadAt(file_system, file.fd(),
                 file_size - static_cast<std::int64_t>(tail_size), tail,
                 tail_size);
      error != 0) {
    return Status::Io(shown_path, error);
  }
  const std::string_view tail_bytes(tail, tail_size);
  std::size_t comment = kMaxComment + 1;
  for (std::size_t length = 0;
       length + kEndRecordSize <= tail_size && length <= kMaxComment;
       ++length) {
    const std::size_t at = tail_size - kEndRecordSize - length;
    if (Little(tail_bytes, at, 4) == 0x06054b50 &&
        Little(tail_bytes, at + 20, 2) == length) {
      comment = length;
      break;
    }
  }
  if (comment > kMaxComment) return damaged;
  const std::string_view end =
      tail_bytes.substr(tail_size - kEndRecordSize - comment, kEndRecordSize);
  const std::uint32_t members = Little(end, 10, 2);
  const std::uint32_t directory_size = Little(end, 12, 4);
  const std::uint32_t directory_offset = Little(end, 16, 4);
  if (directory_size > kMaxDirectorySize ||
      std::int64_t{directory_offset} + directory_size +
              std::int64_t{kEndRecordSize} + static_cast<std::int64_t>(comment) !=
          file_size) {
    return damaged;
  }

  std::string directory(directory_size, '\0');
  if (const int error = ReadAt(file_system, file.fd(), directory_offset,
                               directory.data(), directory.size());
      error != 0) {
    return Status::Io(shown_path, error);
  }
  std::vector<Member> listed;
  std::size_t at = 0;
  for (std::uint32_t i = 0; i < members; ++i) {
    if (directory.size() - at < kCentralHeaderSize ||
        Little(directory, at, 4) != 0x02014b50) {
      return damaged;
    }
    Member member;
    member.method = Little(directory, at + 10, 2);
    member.crc = Little(directory, at + 16, 4);
    member.packed_size = Little(directory, at + 20, 4);
    member.size = Little(directory, at + 24, 4);
    member.local_offset = Little(directory, at + 42, 4);
    const std::size_t name_length = Little(directory, at + 28, 2);
    const std::size_t rest = name_length + Little(directory, at + 30, 2) +
                             Little(directory, at + 32, 2);
    if (directory.size() - at - kCentralHeaderSize < rest) return damaged;
    member.name = directory.substr(at + kCentralHeaderSize, name_length);
    at += kCentralHeaderSize + rest;
    listed.push_back(std::move(member));
  }
  if (at != directory.size() || listed.empty()) return damaged;

  std::vector<char> in(kBlock);
  std::vector<char> out(kBlock);
  for (const Member& member : listed) {
    if (!MemberIsWhole(file_system, file.fd(), member, in, out)) {
      return damaged;
    }
  }
  return file.Close().OfFile(shown_path);
}

}  // namespace durvo

#endif  // DURVO_HAVE_XLSXWRITER
