#include "platform/database.h"

#include <cerrno>
#include <vector>

#include "platform/atomic_file.h"
#include "platform/file_handle.h"
#include "platform/file_system.h"
#include "platform/output_file.h"
#include "platform/private_directory.h"

#if defined(DURVO_HAVE_SQLITE)
#include <sqlite3.h>
#endif

namespace durvo {

#if defined(DURVO_HAVE_SQLITE)

namespace {

constexpr std::string_view kFileName = "daten.sqlite";
constexpr std::size_t kCopyBlock = 64 * 1024;

// Reads `source` from its start to its end into `sink`, anything that
// takes Write(std::string_view) and keeps its own first failure; the
// system's error of a failed read, or 0.
template <typename Sink>
int CopyInto(FileSystem& file_system, const FileHandle& source, Sink& sink) {
  std::vector<char> block(kCopyBlock);
  for (;;) {
    std::size_t done = 0;
    if (const int error =
            file_system.Read(source.fd(), block.data(), block.size(), done);
        error != 0) {
      return error;
    }
    if (done == 0) return 0;
    sink.Write(std::string_view(block.data(), done));
  }
}

// What the user is told of a failed call of the library: the system's
// error where the library had one, else the nearest of the system's words.
int ErrorNumber(int code, int system_error) {
  switch (code & 0xFF) {
    case SQLITE_NOMEM:
      return ENOMEM;
    case SQLITE_FULL:
      return ENOSPC;
    case SQLITE_READONLY:
    case SQLITE_PERM:
      return system_error != 0 ? system_error : EACCES;
    default:
      return system_error != 0 ? system_error : EIO;
  }
}

}  // namespace

struct Database::Connection {
  explicit Connection(FileSystem& file_system) : directory(file_system) {}

  void Note(int code) {
    if (code == SQLITE_OK || code == SQLITE_DONE || code == SQLITE_ROW ||
        first_error != 0) {
      return;
    }
    first_error =
        ErrorNumber(code, database != nullptr ? sqlite3_system_errno(database)
                                              : 0);
    damaged = (code & 0xFF) == SQLITE_CORRUPT || (code & 0xFF) == SQLITE_NOTADB;
  }
  Status Failed(int error) const {
    return Status::IoInTemporaryDirectory(shown_path, directory.path(), error);
  }

  PrivateDirectory directory;
  std::string shown_path;
  sqlite3* database = nullptr;
  int first_error = 0;
  bool damaged = false;  // the first failure: SQLite could not read its file
};

struct Database::Statement::Handle {
  Connection* connection = nullptr;
  sqlite3_stmt* statement = nullptr;
  void Note(int code) { connection->Note(code); }
};

bool Database::BuiltIn() { return true; }

Database::Database(FileSystem& file_system) : file_system_(file_system) {}

Database::~Database() {
  // Given up: the file and its directory go, nothing is copied.
  if (connection_ && connection_->database != nullptr) {
    sqlite3_close_v2(connection_->database);
  }
}

Status Database::Create(std::string shown_path) {
  DURVO_RETURN_IF_ERROR(MakeDirectory(std::move(shown_path)));
  return Open();
}

Status Database::CreateFrom(std::string shown_path,
                            const std::string& earlier) {
  DURVO_RETURN_IF_ERROR(MakeDirectory(std::move(shown_path)));
  Connection& connection = *connection_;
  FileHandle source(file_system_);
  if (const Status opened =
          source.Open(earlier, FileSystem::Access::kReadRegular);
      !opened.ok()) {
    return Status::Io(connection.shown_path, opened.error());
  }
  FileHandle copy(file_system_);
  if (const Status made = copy.Open(connection.directory.file_path(),
                                    FileSystem::Access::kCreateNew);
      !made.ok()) {
    return connection.Failed(made.error());
  }
  OutputFile written(copy);
  if (const int error = CopyInto(file_system_, source, written); error != 0) {
    return Status::Io(connection.shown_path, error);
  }
  if (const Status committed = written.Commit(); !committed.ok()) {
    return connection.Failed(committed.error());
  }
  if (const Status closed = copy.Close(); !closed.ok()) {
    return connection.Failed(closed.error());
  }
  if (const Status closed = source.Close(); !closed.ok()) {
    return Status::Io(connection.shown_path, closed.error());
  }
  return Open();
}

Status Database::MakeDirectory(std::string shown_path) {
  connection_ = std::make_unique<Connection>(file_system_);
  Connection& connection = *connection_;
  connection.shown_path = std::move(shown_path);
  if (const Status made = connection.directory.Create(kFileName); !made.ok()) {
    return Status::IoInTemporaryDirectory(connection.shown_path, made.file(),
                                          made.error());
  }
  return Status::Ok();
}

Status Database::Open() {
  Connection& connection = *connection_;
  // A file of its own, made new: no other process touches it, so no
  // locks, no journal and no syncs until it is copied whole.
  const int opened = sqlite3_open_v2(
      connection.directory.file_path().c_str(), &connection.database,
      SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
      nullptr);
  if (opened != SQLITE_OK) {
    connection.damaged =
        (opened & 0xFF) == SQLITE_CORRUPT || (opened & 0xFF) == SQLITE_NOTADB;
    const int error = ErrorNumber(
        opened, connection.database != nullptr
                    ? sqlite3_system_errno(connection.database)
                    : 0);
    sqlite3_close(connection.database);
    connection.database = nullptr;
    return connection.Failed(error);
  }
  Execute(
      "PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF;"
      "PRAGMA temp_store = MEMORY; PRAGMA locking_mode = EXCLUSIVE;");
  if (connection.first_error != 0) {
    return connection.Failed(connection.first_error);
  }
  return Status::Ok();
}

void Database::Execute(std::string_view sql) {
  if (!connection_ || connection_->database == nullptr) return;
  const std::string text(sql);
  connection_->Note(
      sqlite3_exec(connection_->database, text.c_str(), nullptr, nullptr,
                   nullptr));
}

std::unique_ptr<Database::Statement> Database::Prepare(std::string_view sql) {
  if (!connection_ || connection_->database == nullptr) return nullptr;
  auto handle = std::make_unique<Statement::Handle>();
  handle->connection = connection_.get();
  const int prepared = sqlite3_prepare_v2(
      connection_->database, sql.data(), static_cast<int>(sql.size()),
      &handle->statement, nullptr);
  if (prepared != SQLITE_OK) {
    connection_->Note(prepared);
    return nullptr;
  }
  return std::unique_ptr<Statement>(new Statement(std::move(handle)));
}

Database::Statement::Statement(std::unique_ptr<Handle> handle)
    : handle_(std::move(handle)) {}

Database::Statement::~Statement() { sqlite3_finalize(handle_->statement); }

void Database::Statement::Text(int parameter, std::string_view utf8) {
  handle_->Note(sqlite3_bind_text64(handle_->statement, parameter, utf8.data(),
                                    utf8.size(), SQLITE_TRANSIENT,
                                    SQLITE_UTF8));
}

void Database::Statement::Integer(int parameter, std::int64_t value) {
  handle_->Note(sqlite3_bind_int64(handle_->statement, parameter, value));
}

void Database::Statement::Real(int parameter, double value) {
  handle_->Note(sqlite3_bind_double(handle_->statement, parameter, value));
}

void Database::Statement::Null(int parameter) {
  handle_->Note(sqlite3_bind_null(handle_->statement, parameter));
}

void Database::Statement::Step() {
  handle_->Note(sqlite3_step(handle_->statement));
  sqlite3_reset(handle_->statement);
  sqlite3_clear_bindings(handle_->statement);
}

bool Database::Statement::NextRow() {
  const int stepped = sqlite3_step(handle_->statement);
  if (stepped == SQLITE_ROW) return true;
  handle_->Note(stepped);
  return false;
}

std::int64_t Database::Statement::IntegerAt(int column) const {
  return sqlite3_column_int64(handle_->statement, column);
}

std::string_view Database::Statement::TextAt(int column) const {
  const auto* text = reinterpret_cast<const char*>(
      sqlite3_column_text(handle_->statement, column));
  if (text == nullptr) return {};
  return std::string_view(
      text, static_cast<std::size_t>(
                sqlite3_column_bytes(handle_->statement, column)));
}

Status Database::status() const {
  if (!connection_ || connection_->first_error == 0) return Status::Ok();
  return connection_->Failed(connection_->first_error);
}

bool Database::damaged() const { return connection_ && connection_->damaged; }

Status Database::WriteTo(AtomicFile& file) {
  if (!connection_ || connection_->database == nullptr) {
    return Status::Io(file.shown_path(), EIO);
  }
  Connection& connection = *connection_;
  // Every statement is gone by now: the close finds none left open.
  connection.Note(sqlite3_close(connection.database));
  connection.database = nullptr;
  if (connection.first_error != 0) {
    return connection.Failed(connection.first_error);
  }

  FileHandle source(file_system_);
  if (const Status opened = source.Open(connection.directory.file_path(),
                                        FileSystem::Access::kReadRegular);
      !opened.ok()) {
    return connection.Failed(opened.error());
  }
  if (const int error = CopyInto(file_system_, source, file); error != 0) {
    return connection.Failed(error);
  }
  if (const Status closed = source.Close(); !closed.ok()) {
    return connection.Failed(closed.error());
  }
  connection.directory.Remove();
  return file.status();
}

#else  // without SQLite

struct Database::Connection {};
struct Database::Statement::Handle {};

bool Database::BuiltIn() { return false; }
Database::Database(FileSystem& file_system) : file_system_(file_system) {}
Database::~Database() = default;
Status Database::Create(std::string shown_path) {
  return Status::Io(std::move(shown_path), ENOSYS);
}
Status Database::CreateFrom(std::string shown_path, const std::string&) {
  return Status::Io(std::move(shown_path), ENOSYS);
}
void Database::Execute(std::string_view) {}
std::unique_ptr<Database::Statement> Database::Prepare(std::string_view) {
  return nullptr;
}
Database::Statement::Statement(std::unique_ptr<Handle> handle)
    : handle_(std::move(handle)) {}
Database::Statement::~Statement() = default;
void Database::Statement::Text(int, std::string_view) {}
void Database::Statement::Integer(int, std::int64_t) {}
void Database::Statement::Real(int, double) {}
void Database::Statement::Null(int) {}
void Database::Statement::Step() {}
bool Database::Statement::NextRow() { return false; }
std::int64_t Database::Statement::IntegerAt(int) const { return 0; }
std::string_view Database::Statement::TextAt(int) const { return {}; }
Status Database::status() const { return Status::Ok(); }
bool Database::damaged() const { return false; }
Status Database::WriteTo(AtomicFile& file) {
  return Status::Io(file.shown_path(), ENOSYS);
}

#endif

}  // namespace durvo
