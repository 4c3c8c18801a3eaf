#ifndef DURVO_CONSOLE_SYSTEM_FILE_H_
#define DURVO_CONSOLE_SYSTEM_FILE_H_

#include <cstddef>
#include <cstdint>
#include <string>

#include "console/file_identity.h"

// The few calls on files that the tool makes, one implementation per
// system (system_file_posix.cc, system_file_windows.cc). Files are bytes:
// no system translates line ends on the way. Every call returns 0 or an
// errno value, so that callers report failures alike everywhere.
namespace durvo::system_file {

enum class Access {
  kRead,
  kCreate,   // write, created empty or emptied
  kAppend,   // write at the end of an existing file
  kLock,     // read and write, created if missing, content left alone
};

int Open(const std::string& path, Access access, int& fd);
int Close(int fd);
// One system call: `done` may come back short of `size`, and 0 at the end.
int Read(int fd, char* data, std::size_t size, std::size_t& done);
int Write(int fd, const char* data, std::size_t size, std::size_t& done);
int Truncate(int fd, std::int64_t size);
int Size(int fd, std::int64_t& size);
bool IsDirectory(int fd);
// EWOULDBLOCK when another process holds the lock; released by Close.
int LockExclusive(int fd);
int Identify(const std::string& path, FileIdentity& identity);

}  // namespace durvo::system_file

#endif  // DURVO_CONSOLE_SYSTEM_FILE_H_
