#include "driver/index_file.h"

#include <array>
#include <cerrno>
#include <string_view>

#include "log/index_text.h"
#include "output/diagnostics.h"

namespace durvo {

Status IndexFile::Open() {
  if (const Status opened = handle_.Open(path_, FileSystem::Access::kReadWrite);
      !opened.ok()) {
    // The open follows no link, and names none: the file behind it is no
    // scratch.
    if (opened.error() == ELOOP) return Status::Refused(IndexIsLinkText(path_));
    // The first file the run makes: a directory that takes none is named
    // as such, not as a write that failed.
    if (opened.error() == EACCES || opened.error() == EPERM ||
        opened.error() == EROFS) {
      return Status::NotWritable(path_, opened.error());
    }
    return opened;
  }
  return handle_.Identify(key_);
}

Status IndexFile::LooksOwn(bool& own) {
  own = false;
  // A FIFO would hold the run at the first read.
  if (key_.kind != FileKind::kRegular) return Status::Ok();
  char head[kIndexHeadBytes];
  std::size_t size = 0;
  FileSystem& file_system = handle_.file_system();
  while (size < sizeof head) {
    std::size_t done = 0;
    if (const int error = file_system.Read(handle_.fd(), head + size,
                                           sizeof head - size, done);
        error != 0) {
      return Status::Io(path_, error);
    }
    if (done == 0) break;
    size += done;
  }
  own = LooksLikeIndex(std::string_view(head, size),
                       /*whole=*/size < sizeof head);
  return Status::Ok();
}

Status IndexFile::Empty() { return writer_.Empty(); }

Status IndexFile::Add(const IndexRecord& record) {
  for (std::string_view line :
       {record.mailing, record.dialling, record.connected, record.closing}) {
    writer_.Write(line);
    writer_.EndLine();
  }
  return writer_.status();
}

Status IndexFile::StartReading() {
  DURVO_RETURN_IF_ERROR(writer_.Commit());
  if (!reader_) reader_ = std::make_unique<LineReader>(handle_);
  return reader_->Rewind();
}

bool IndexFile::ReadRecord(IndexRecord& record) {
  if (reader_->AtEnd()) return false;
  // Whatever the index holds is read four lines at a time; past its end a
  // read gives an empty line.
  std::array<std::string_view, 4> lines;
  reader_->ReadLines(lines);
  record = {lines[0], lines[1], lines[2], lines[3]};
  return true;
}

Status IndexFile::EmptyAndClose() {
  DURVO_RETURN_IF_ERROR(writer_.Empty());
  return handle_.Close();
}

}  // namespace durvo
