#ifndef DURVO_OUTPUT_LISTING_H_
#define DURVO_OUTPUT_LISTING_H_

#include <span>
#include <string>
#include <string_view>

#include "output/output.h"

namespace durvo {

class Console;

// Everything the run shows on the console: the start-up messages, one
// coloured entry per call (in the same order as the report's), and the
// total. A file or a pipe gets the same texts without colours.
class Listing : public Output {
 public:
  explicit Listing(Console& console) : console_(console) {}

  // The messages of a run that cannot start.
  void ShowNoLogGiven();
  void ShowConfigMissing();
  void ShowLogNotFound();
  // A fault in the user's own files that stops the run (an incomplete
  // durvo.cfg), in the message's own words.
  void ShowAbort(std::string_view message);

  void ShowIndexBuilding();
  // A report of one month must never pass for one of the whole log.
  // `month` as the tool names it (UTF-8): "Dez", "Dezember 1995".
  void ShowMonthNote(std::string_view month);
  // A line of its own, as it stands.
  void ShowNote(std::string_view note);
  // The screen cannot fail the run: a listing nobody receives is noticed
  // at the end (Console::OutputError).
  Status Add(const CallOutcome& outcome) override;
  // The total, and for a run with --jahr or --tarif the calendar years and
  // the tariffs it used.
  Status Finish(const RunFacts& run) override;

 private:
  void ShowEntry(const CallOutcome& outcome);
  void ShowMissingAreaCode(const CallOutcome& outcome);
  void ShowCalendarNote(int first_year, int last_year,
                        std::span<const LogFacts> logs, const Tally& tally);

  Console& console_;
  std::string text_;  // a piece of an entry, the buffer kept for the next
};

}  // namespace durvo

#endif  // DURVO_OUTPUT_LISTING_H_
