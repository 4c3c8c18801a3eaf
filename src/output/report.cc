#include "output/report.h"

#include <array>
#include <cerrno>
#include <string_view>

#include "output/call_outcome.h"
#include "platform/file_error.h"

namespace durvo {
namespace {

constexpr std::array<std::string_view, 4> kHeader = {
    "Kostenberechnung",
    "Erstellt mit durvo2, dem Kostenrechner fuer Mailer-Logs.",
    "Fehler und Fragen bitte an die Entwickler von durvo2 (siehe README).",
    "Alle Angaben ohne Gewaehr.",
};

}  // namespace

int Report::Open() {
  // Made new where nothing stands yet, so that Abandon knows it is the
  // run's own; a name taken (a file, a link) is opened as it is.
  int error = file_.CreateNewWithResult();
  made_by_open_ = error == 0;
  if (error == EEXIST) error = file_.OpenForWritingWithResult();
  if (error != 0) return error;
  error = file_.Identify(key_);
  if (error != 0) Abandon();
  return error;
}

void Report::Create() {
  if (const int error = Open(); error != 0) {
    throw FileError(file_.path(), error);
  }
  Start();
}

void Report::Abandon() {
  file_.Discard();
  if (made_by_open_) file_.file_system().Remove(file_.path());
  made_by_open_ = false;
}

void Report::Start() {
  made_by_open_ = false;
  // A device (a link to /dev/null, say) has nothing to cut.
  if (key_.kind == FileKind::kRegular) file_.Empty();
  for (std::string_view line : kHeader) {
    file_.Write(line);
    file_.EndLine();
  }
  file_.Write(" ");
  file_.EndLine();
  file_.Commit();
}

void Report::Add(const CallOutcome& outcome) {
  switch (outcome.destination.kind) {
    case Destination::Kind::kTariffZone:
      WriteEntry(outcome);
      break;
    case Destination::Kind::kAreaCodeMissing:
      WriteMissingAreaCodeNotice(outcome);
      break;
    case Destination::Kind::kPassedOver:
      break;
  }
}

void Report::WriteEntry(const CallOutcome& outcome) {
  const Charge& charge = *outcome.charge;
  file_.Write(outcome.day->weekday_name);
  file_.Write(" ");
  file_.Write(outcome.record.mailing_line);
  file_.EndLine();
  // 0x84 is the a-umlaut of the PC code page that the report is read in.
  file_.Write(
      "Gew\x84"
      "hlte Vorwahl: ");
  file_.Write(outcome.record.area_code);
  file_.Write(" Tarif: ");
  file_.Write(outcome.destination.tariff_zone->name);
  file_.Write(" ");
  file_.Write(charge.tariff_name);
  file_.EndLine();
  file_.Write("Dauer");
  file_.WriteNumber(outcome.record.duration_seconds, 5, 0);
  file_.Write(" sec ");
  file_.Write("Kosten --> ");
  file_.WriteNumber(charge.cost, 4, 2);
  file_.Write(" DM");
  file_.EndLine();
  file_.EndLine();
  // One piece, so the report is whole up to this call at any moment.
  file_.Commit();
}

void Report::WriteMissingAreaCodeNotice(const CallOutcome& outcome) {
  file_.Write(" ");
  file_.EndLine();
  file_.Write("!!! Die Vorwahl ");
  file_.Write(outcome.destination.missing_area_code);
  file_.Write(" ist nicht in der Datei DURVO.CFG. Bitte nachtragen.");
  file_.EndLine();
  file_.Write("Und dann DURVO/2 nochmals starten");
  file_.EndLine();
  file_.Write(" ");
  file_.EndLine();
  file_.Commit();  // one piece: the report never holds half a notice
}

void Report::WriteTotal(double total_cost) {
  file_.Write(" ");
  file_.EndLine();
  file_.Write("Die Gesamtkosten betragen --->  ");
  file_.WriteNumber(total_cost, 4, 2);
  file_.Write(" DM");
  file_.EndLine();
  file_.Commit();
}

}  // namespace durvo
