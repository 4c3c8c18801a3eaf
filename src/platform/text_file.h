#ifndef DURVO_PLATFORM_TEXT_FILE_H_
#define DURVO_PLATFORM_TEXT_FILE_H_

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/file_system.h"

namespace durvo {

// A line-oriented text file of single-byte characters.
//
// Reading: a line ends at CR LF, LF or CR; ReadLine returns at most the
// first kMaxLineLength characters and skips the rest of the line. The byte
// 0x1A ends the file. A read at the end yields an empty line.
//
// Writing: text is collected in memory and handed to the kernel as one
// piece by Commit or Close, in a single write call (retried only for a
// short write). A piece that cannot be written whole is cut off again, so
// the file never keeps part of one: a report whose entries are committed one
// by one is whole up to its last entry at any moment, even if the process
// is killed. Text beyond 64 KiB goes out in blocks before the commit; only
// bulk files such as the index write that much at once.
//
// A file opened for reading and writing (the index) is written from its
// start after Empty and read from its start after RewindForReading, all
// through the one descriptor it was opened with: it is never opened again by
// name, so that a file put in its place meanwhile is never touched.
//
// Every operation except OpenForReadingWithResult throws FileError when it
// fails. Reading is buffered in large blocks: logs can be gigabytes.
class TextFile {
 public:
  static constexpr std::size_t kMaxLineLength = 255;

  explicit TextFile(FileSystem& file_system, std::string path = {})
      : file_system_(file_system), path_(std::move(path)) {}
  ~TextFile();
  TextFile(const TextFile&) = delete;
  TextFile& operator=(const TextFile&) = delete;

  // Binds the file variable to a path without touching the file.
  void Bind(std::string path);
  const std::string& path() const { return path_; }
  FileSystem& file_system() const { return file_system_; }
  bool is_open() const { return fd_ >= 0; }

  // From now on the file is only read when it is a regular file; anything
  // else (a FIFO, a device) is refused with kNotRegularFile, without
  // waiting for it on opening.
  void RequireRegularFile() { regular_only_ = true; }

  // Returns 0 on success, otherwise the system's error number.
  int OpenForReadingWithResult();
  void OpenForReading();
  // Creates the file empty, replacing an existing one.
  void CreateOrReplace();
  // Creates the file new: EEXIST when the name is taken, by a symbolic link
  // too. Returns 0 or the system's error number.
  int CreateNewWithResult();
  // Opens the file for writing, created if missing, its content left alone
  // until Empty: the caller can first see which file it got. Returns 0 or
  // the system's error number.
  int OpenForWritingWithResult();
  void OpenForAppending();
  // Opens the file, created if missing, for Empty and RewindForReading. A
  // symbolic link is refused (ELOOP): the run's scratch is a file of its own.
  void OpenForReadingAndWriting();
  int OpenForReadingAndWritingWithResult();
  // Reads standard input, which Close leaves open: the process may still
  // need its descriptor. Returns 0, or why it cannot be read: not open, open
  // for writing only (kNotOpenForReading), a directory (EISDIR).
  int OpenStandardInput();
  // What kind of file was opened for reading, where that could be told.
  FileKind kind() const { return key_ ? key_->kind : FileKind::kOther; }
  // Which file is open: as told when it was opened for reading, or asked
  // now. Returns 0 or the system's error number.
  int Identify(FileKey& key) const;
  void Close();
  // Closes without writing what is pending and without a word: for a file
  // that is given up after a failure.
  void Discard();

  // A file open for writing: cut to nothing, and written from its start.
  void Empty();
  // A file open for reading and writing: what was written goes out, and
  // reading starts at the beginning.
  void RewindForReading();

  // The returned view stays valid until the next ReadLine, Close or
  // rewind, AtEnd included: most lines are handed out straight from the
  // read block, and a line that ends with the block is copied first.
  std::string_view ReadLine();
  // True when only the end of the file is left, or a 0x1A was met.
  bool AtEnd();

  void Write(std::string_view text);
  void WriteNumber(double value, int width, int decimals);
  void EndLine();  // CR LF
  // Hands what was written since the last commit to the kernel as one piece.
  void Commit();

 private:
  enum class Mode { kClosed, kReading, kWriting };

  int TryOpen(FileSystem::Access access);  // 0 or the system's error number
  void Open(FileSystem::Access access);
  [[noreturn]] void Fail(int error) const;
  bool Fill();  // reads the next block; false at the end
  bool PeekByte(unsigned char& byte);
  void AppendUpToMax(std::string_view piece);  // to line_, at most 255
  void AllocateReadBuffers();
  // Writes what is pending; 0 or the system's error number. A piece the
  // file took only in part is cut off again; where that fails too, the
  // error of the cut is kept in cut_error_.
  int Flush();
  void Seek(std::int64_t offset);

  FileSystem& file_system_;
  std::string path_;
  int fd_ = -1;
  Mode mode_ = Mode::kClosed;

  std::unique_ptr<char[]> block_;  // the block being read
  std::size_t pos_ = 0;            // next unread byte in block_
  std::size_t end_ = 0;            // bytes held in block_
  std::string pending_;            // output not yet written
  std::int64_t written_ = 0;       // the file's size as this object made it
  bool hit_end_ = false;           // the system reported the end, or 0x1A met
  bool regular_only_ = false;
  bool read_write_ = false;  // opened for Empty and RewindForReading
  bool standard_input_ = false;
  std::optional<FileKey> key_;  // of a file opened for reading, if told
  int cut_error_ = 0;  // a failed cut: the file ends in a part piece
  std::string line_;
};

}  // namespace durvo

#endif  // DURVO_PLATFORM_TEXT_FILE_H_
