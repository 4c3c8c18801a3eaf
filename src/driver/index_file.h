#ifndef DURVO_DRIVER_INDEX_FILE_H_
#define DURVO_DRIVER_INDEX_FILE_H_

#include <memory>
#include <string>

#include "base/status.h"
#include "log/index_record.h"
#include "platform/file_handle.h"
#include "platform/file_identity.h"
#include "platform/line_reader.h"
#include "platform/output_file.h"

namespace durvo {

// delme.txt: scratch between the scan and the per-call loop, which nobody
// reads during the run. One descriptor from the lock to the closing steps:
// emptied and written by the scan in large blocks, read back from its start,
// and emptied again at the end. It is never opened again by name, so that a
// delme.txt that another program puts in its place meanwhile is left alone.
class IndexFile {
 public:
  IndexFile(FileSystem& file_system, std::string path)
      : handle_(file_system), path_(std::move(path)), writer_(handle_) {}

  // Opens the file, created if missing, its content left alone. A symbolic
  // link is refused: the run's scratch is a file of its own. A directory
  // that takes no file (no permission, a read-only file system) is not
  // writable.
  Status Open();
  const FileKey& key() const { return key_; }
  bool is_open() const { return handle_.is_open(); }
  // Whether what the open file holds is the tool's own index, which the
  // run may empty: nothing, or the records of a run that was killed. A
  // user's notes named delme.txt are not, nor a FIFO or a device. Reads
  // the file's first bytes; the scan writes from its start all the same.
  Status LooksOwn(bool& own);

  // Cut to nothing, and written from its start.
  Status Empty();
  // One record, as four lines; a failure shows at the latest at
  // StartReading.
  Status Add(const IndexRecord& record);
  // What was written goes out, and reading starts at the beginning.
  Status StartReading();
  // The next record; false at the end. Its lines stay valid until the next
  // call. A failed read ends the records: ask status() then.
  bool ReadRecord(IndexRecord& record);
  const Status& status() const { return reader_->status(); }

  // Empties the file and closes it: the closing steps.
  Status EmptyAndClose();

 private:
  FileHandle handle_;
  std::string path_;
  FileKey key_;
  OutputFile writer_;
  std::unique_ptr<LineReader> reader_;  // from StartReading on
};

}  // namespace durvo

#endif  // DURVO_DRIVER_INDEX_FILE_H_
