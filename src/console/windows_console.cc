#include "console/windows_console.h"

#include <windows.h>

#include <cerrno>
#include <string>

#include "console/cp437.h"

namespace durvo {
namespace {

// The colour of text is the attribute's low four bits; the console's
// palette is the PC's, so a palette number is its own attribute.
constexpr WORD kForegroundBits = 0x000F;
constexpr WORD kBackgroundBits = 0x00F0;

// Older consoles refuse a single WriteConsoleW of more than some 64 KiB.
constexpr DWORD kMaxUnitsPerWrite = 8192;

}  // namespace

WindowsConsole::~WindowsConsole() {
  SetConsoleTextAttribute(screen_, start_attribute_);
}

void WindowsConsole::Clear() {
  if (!colours_) return;
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (!GetConsoleScreenBufferInfo(screen_, &info)) return;
  const DWORD cells = static_cast<DWORD>(info.dwSize.X) *
                      static_cast<DWORD>(info.dwSize.Y);
  const COORD origin = {0, 0};
  DWORD done = 0;
  FillConsoleOutputCharacterW(screen_, L' ', cells, origin, &done);
  FillConsoleOutputAttribute(screen_, info.wAttributes, cells, origin, &done);
  SetConsoleCursorPosition(screen_, origin);
}

void WindowsConsole::SetColour(int colour) {
  if (!colours_ || colour < 0 || colour > kForegroundBits) return;
  SetConsoleTextAttribute(
      screen_, static_cast<WORD>((start_attribute_ & kBackgroundBits) | colour));
}

void WindowsConsole::MoveToColumn(int column) {
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (!GetConsoleScreenBufferInfo(screen_, &info)) return;
  // A column past the buffer's width would make the move fail; the last
  // column is where the screen would have put it.
  const int last = info.dwSize.X > 0 ? info.dwSize.X - 1 : 0;
  const int x = column < 1 ? 0 : (column - 1 > last ? last : column - 1);
  SetConsoleCursorPosition(
      screen_, COORD{static_cast<SHORT>(x), info.dwCursorPosition.Y});
}

void WindowsConsole::Write(std::string_view text) {
  shown_.clear();
  AppendCp437AsUtf16(text, shown_);
  WriteWide(shown_);
}

void WindowsConsole::EndLine() { WriteWide(u"\r\n"); }

void WindowsConsole::ShowEnterHint() {
  // Without it the finished run looks hung.
  Write("Ende mit der Eingabetaste.");
}

// Like the output file, the first failure ends the output: a console that
// has gone away must not hold up the run, and the error is asked at the end.
void WindowsConsole::WriteWide(std::u16string_view text) {
  while (!text.empty() && error_ == 0) {
    const DWORD units = text.size() < kMaxUnitsPerWrite
                            ? static_cast<DWORD>(text.size())
                            : kMaxUnitsPerWrite;
    DWORD written = 0;
    if (!WriteConsoleW(screen_, text.data(), units, &written, nullptr) ||
        written == 0) {
      error_ = EIO;
      return;
    }
    text.remove_prefix(written < text.size() ? written : text.size());
  }
}

}  // namespace durvo
