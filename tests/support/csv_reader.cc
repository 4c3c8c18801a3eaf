#include "support/csv_reader.h"

#include <cstddef>

namespace durvo::testing {
namespace {

// Walks the text once; `pos_` is the next byte to look at.
class Parser {
 public:
  explicit Parser(std::string_view text) : text_(text) {}

  CsvTable Run() {
    CsvTable table;
    CsvRow row;
    while (pos_ < text_.size()) {
      std::string field;
      if (!ReadField(field)) {
        table.error = error_;
        return table;
      }
      row.push_back(std::move(field));
      // ReadField stops at a comma, a CR LF or the end of the text.
      if (pos_ == text_.size()) {
        table.rows.push_back(std::move(row));
        return table;
      }
      if (text_[pos_] == ',') {
        ++pos_;
        // A comma that ends the text still opens one (empty) last field.
        if (pos_ == text_.size()) {
          row.emplace_back();
          table.rows.push_back(std::move(row));
          return table;
        }
        continue;
      }
      pos_ += 2;  // CR LF
      table.rows.push_back(std::move(row));
      row.clear();
    }
    return table;
  }

 private:
  bool ReadField(std::string& field) {
    if (text_[pos_] == '"') return ReadQuoted(field);
    while (pos_ < text_.size()) {
      const char c = text_[pos_];
      if (c == ',') return true;
      if (c == '"') return Fail("quote inside an unquoted field");
      if (c == '\r' || c == '\n') return AtLineEnd();
      field += c;
      ++pos_;
    }
    return true;
  }

  bool ReadQuoted(std::string& field) {
    const std::size_t opening = pos_;
    ++pos_;
    while (pos_ < text_.size()) {
      const char c = text_[pos_++];
      if (c != '"') {
        field += c;
        continue;
      }
      if (pos_ < text_.size() && text_[pos_] == '"') {
        field += '"';
        ++pos_;
        continue;
      }
      // The closing quote: the field must end right here.
      if (pos_ == text_.size() || text_[pos_] == ',') return true;
      if (text_[pos_] == '\r' || text_[pos_] == '\n') return AtLineEnd();
      return Fail("text after the closing quote");
    }
    pos_ = opening;
    return Fail("quoted field not closed");
  }

  // At a CR or LF outside quotes: only CR LF ends a record.
  bool AtLineEnd() {
    if (text_[pos_] == '\r' && pos_ + 1 < text_.size() &&
        text_[pos_ + 1] == '\n') {
      return true;
    }
    return Fail(text_[pos_] == '\r' ? "CR without LF" : "LF without CR");
  }

  bool Fail(const char* what) {
    error_ = std::string(what) + " at byte " + std::to_string(pos_);
    return false;
  }

  std::string_view text_;
  std::size_t pos_ = 0;
  std::string error_;
};

}  // namespace

CsvTable ParseCsv(std::string_view text) { return Parser(text).Run(); }

}  // namespace durvo::testing
