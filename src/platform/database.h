#ifndef DURVO_PLATFORM_DATABASE_H_
#define DURVO_PLATFORM_DATABASE_H_

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "base/status.h"

namespace durvo {

class AtomicFile;
class FileSystem;

// An SQLite database, made in a directory of the run's own among the
// temporary files (the library opens its file by name) and copied whole
// into the output's file once it is closed: a database that failed half-way
// never reaches the user's. Statements are written one after the other;
// the first failure is kept and shows at WriteTo, so that a loop over the
// calls tests nothing per row.
class Database {
 public:
  // Whether this build writes databases (it has SQLite).
  static bool BuiltIn();

  explicit Database(FileSystem& file_system);
  ~Database();
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  // Makes the directory of the run's own and the database in it.
  // `shown_path` names the database in every message.
  Status Create(std::string shown_path);
  // The same, the database in it a copy of the file at `earlier` (read
  // through the file system, as the user's file), to which the run adds.
  // An empty file gives an empty database.
  Status CreateFrom(std::string shown_path, const std::string& earlier);

  // Runs `sql`, one statement or more, none of which gives rows.
  void Execute(std::string_view sql);

  // A statement with parameters (?1, ?2 …), run once per Step with the
  // values bound since the last; every parameter not bound is NULL.
  class Statement {
   public:
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    void Text(int parameter, std::string_view utf8);
    void Integer(int parameter, std::int64_t value);
    void Real(int parameter, double value);
    void Null(int parameter);
    // Runs it, and clears its values for the next row.
    void Step();

    // For a query: the next row of its result, whose columns (from 0) are
    // then read; false after the last (or a failure, which is kept).
    bool NextRow();
    std::int64_t IntegerAt(int column) const;
    // Valid until the next row.
    std::string_view TextAt(int column) const;

   private:
    friend class Database;
    struct Handle;
    explicit Statement(std::unique_ptr<Handle> handle);
    std::unique_ptr<Handle> handle_;
  };
  // Nothing where the statement could not be made (the failure is kept).
  std::unique_ptr<Statement> Prepare(std::string_view sql);

  // The first failure so far, if any, and whether it was SQLite finding
  // its file damaged or no database.
  Status status() const;
  bool damaged() const;

  // Closes the database and copies it into `file`.
  Status WriteTo(AtomicFile& file);

 private:
  struct Connection;
  Status MakeDirectory(std::string shown_path);
  Status Open();

  std::unique_ptr<Connection> connection_;
  FileSystem& file_system_;
};

}  // namespace durvo

#endif  // DURVO_PLATFORM_DATABASE_H_
