#include "output/listing.h"

#include <string>

#include "base/number_text.h"
#include "console/console.h"
#include "output/call_outcome.h"
#include "output/tally.h"
#include "output/tariff_notes.h"

namespace durvo {

void Listing::ShowNoLogGiven() {
  console_.EndLine();
  console_.SetColour(kLightRed);
  console_.Write(
      "Keine Logdatei angegeben! Aufruf z.B. DURVO2.EXE "
      "C:\\MAILER\\LOGS\\XENIA.LOG");
  console_.EndLine();
  console_.SetColour(kLightGrey);
  console_.EndLine();
}

void Listing::ShowConfigMissing() {
  console_.SetColour(kLightRed);
  console_.Write(
      "Das Configfile DURVO.CFG muss im selben Pfad wie DURVO2.EXE "
      "vorhanden sein!");
  console_.EndLine();
  console_.SetColour(kWhite);
}

void Listing::ShowLogNotFound() {
  console_.EndLine();
  console_.SetColour(kLightRed);
  console_.Write(
      "Logdatei nicht gefunden ! Aufruf z.B. DURVO2.EXE "
      "C:\\MAILER\\LOGS\\XENIA.LOG");
  console_.EndLine();
  console_.EndLine();
  console_.SetColour(kWhite);
  console_.EndLine();
}

void Listing::ShowAbort(std::string_view message) {
  console_.EndLine();
  console_.SetColour(kLightRed);
  console_.Write(message);
  console_.EndLine();
  console_.SetColour(kWhite);
}

void Listing::ShowIndexBuilding() {
  console_.Write("Einen Augenblick Geduld... der Index wird aufgebaut");
  console_.EndLine();
}

void Listing::ShowMonthNote(std::string_view month) {
  console_.Write("Nur die Anrufe aus dem Monat ");
  // The tool's own name of it, "Mär" as the console shows umlauts.
  console_.WriteOwn(month);
  console_.Write(" (--month).");
  console_.EndLine();
}

void Listing::ShowNote(std::string_view note) {
  console_.Write(note);
  console_.EndLine();
}

void Listing::ShowCalendarNote(int first_year, int last_year,
                               std::span<const LogFacts> logs,
                               const Tally& tally) {
  std::string note = first_year == last_year
                         ? "Kalenderjahr " + std::to_string(first_year)
                         : "Kalenderjahre " + std::to_string(first_year) +
                               " bis " + std::to_string(last_year);
  note += " (--jahr); gerechnet " + TariffsUsedText(tally) + ".";
  ShowNote(note);
  // The dates each log was counted with, so that a year counted wrong
  // shows where it went wrong.
  for (const LogFacts& log : logs) {
    if (log.skipped == LogFacts::Skipped::kSameAsEarlier) {
      console_.WriteName(log.name);
      console_.WriteOwn(": übersprungen, derselbe Inhalt wie ");
      console_.WriteName(logs[log.same_as].name);
      console_.EndLine();
    } else if (const std::string dates = log.Dates(); !dates.empty()) {
      console_.WriteName(log.name);
      ShowNote(log.Together() + ": " + dates);
    }
  }
  console_.EndLine();
}

Status Listing::Add(const CallOutcome& outcome) {
  const Destination& destination = outcome.destination;
  switch (destination.kind) {
    case Destination::Kind::kTariffZone:
      ShowEntry(outcome);
      break;
    case Destination::Kind::kAreaCodeMissing:
      ShowMissingAreaCode(outcome);
      break;
    case Destination::Kind::kPassedOver:
      if (destination.pass_reason == Destination::PassReason::kNoZone) {
        console_.Write("Bitte den Autor kontaktieren!");
        console_.EndLine();
      }
      break;
  }
  return Status::Ok();
}

void Listing::ShowEntry(const CallOutcome& outcome) {
  console_.SetColour(kMagenta);
  console_.Write(outcome.record.mailing_line);
  console_.EndLine();
  console_.Write(outcome.day->weekday_name);
  console_.SetColour(kGreen);
  // Longer weekday names lose their last letters here: the columns line up.
  console_.MoveToColumn(9);
  // One text for each colour: a console takes a few longer texts faster
  // than many short ones.
  text_.assign(" Dauer ");
  text_.append(NumberText(outcome.record.duration_seconds, 5, 0).view());
  text_.append(" sec ");
  console_.Write(text_);
  console_.SetColour(kLightGrey);
  text_.assign(" Kosten ");
  text_.append(NumberText(outcome.charge->cost.dm(), 4, 2).view());
  text_.append(" DM");
  console_.Write(text_);
  console_.EndLine();
  console_.EndLine();
}

void Listing::ShowMissingAreaCode(const CallOutcome& outcome) {
  // No colour of its own: the notice shows in whatever colour the last
  // call entry left behind.
  console_.EndLine();
  console_.EndLine();
  console_.Write("               Die Vorwahl ");
  console_.Write(outcome.destination.missing_area_code);
  console_.Write(" ist nicht bekannt");
  console_.EndLine();
  console_.EndLine();
  console_.EndLine();
}

Status Listing::Finish(const RunFacts& run) {
  console_.Write(
      "Die Gesamtkosten betragen --------------------------------->  ");
  console_.WriteNumber(run.tally->charged().cost.dm(), 4, 2);
  console_.Write(" DM");
  console_.EndLine();
  console_.EndLine();
  if (run.first_year) {
    ShowCalendarNote(*run.first_year, run.last_year.value_or(*run.first_year),
                     run.logs, *run.tally);
  } else if (run.tariffs_chosen) {
    ShowNote("Gerechnet " + TariffsUsedText(*run.tally) + " (--tarif).");
    console_.EndLine();
  }
  return Status::Ok();
}

}  // namespace durvo
