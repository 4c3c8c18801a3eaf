#include "driver/index_file.h"

namespace durvo {

Status IndexFile::Open() {
  DURVO_RETURN_IF_ERROR(handle_.Open(path_, FileSystem::Access::kReadWrite));
  return handle_.Identify(key_);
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
  mailing_ = reader_->ReadLine();
  dialling_ = reader_->ReadLine();
  connected_ = reader_->ReadLine();
  record = {mailing_.view(), dialling_.view(), connected_.view(),
            reader_->ReadLine()};
  return true;
}

Status IndexFile::EmptyAndClose() {
  DURVO_RETURN_IF_ERROR(writer_.Empty());
  return handle_.Close();
}

}  // namespace durvo
