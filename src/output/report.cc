#include "output/report.h"

#include <array>
#include <cerrno>
#include <string_view>

#include "base/number_text.h"
#include "output/call_outcome.h"
#include "output/tally.h"

namespace durvo {
namespace {

constexpr std::array<std::string_view, 4> kHeader = {
    "Kostenberechnung",
    "Erstellt mit durvo2, dem Kostenrechner fuer Mailer-Logs.",
    "Fehler und Fragen bitte an die Entwickler von durvo2 (siehe README).",
    "Alle Angaben ohne Gewaehr.",
};

}  // namespace

Status Report::Open() {
  // Made new where nothing stands yet, so that Abandon knows it is the
  // run's own; a name taken (a file, a link) is opened as it is.
  Status opened = handle_.Open(path_, FileSystem::Access::kCreateNew);
  made_by_open_ = opened.ok();
  if (opened.error() == EEXIST) {
    opened = handle_.Open(path_, FileSystem::Access::kWrite);
  }
  DURVO_RETURN_IF_ERROR(opened);
  if (Status identified = handle_.Identify(key_); !identified.ok()) {
    Abandon();
    return identified;
  }
  return Status::Ok();
}

void Report::Abandon() {
  handle_.Discard();
  if (made_by_open_) handle_.file_system().Remove(path_);
  made_by_open_ = false;
}

Status Report::Start() {
  made_by_open_ = false;
  // A device (a link to /dev/null, say) has nothing to cut.
  if (key_.kind == FileKind::kRegular) DURVO_RETURN_IF_ERROR(file_.Empty());
  for (std::string_view line : kHeader) {
    file_.Write(line);
    file_.EndLine();
  }
  file_.Write(" ");
  file_.EndLine();
  return file_.Commit();
}

Status Report::Add(const CallOutcome& outcome) {
  switch (outcome.destination.kind) {
    case Destination::Kind::kTariffZone:
      WriteEntry(outcome);
      break;
    case Destination::Kind::kAreaCodeMissing:
      WriteMissingAreaCodeNotice(outcome);
      break;
    case Destination::Kind::kPassedOver:
      return Status::Ok();
  }
  // One piece, so the report is whole up to this call at any moment.
  return file_.Commit();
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
  file_.Write(NumberText(outcome.record.duration_seconds, 5, 0).view());
  file_.Write(" sec ");
  file_.Write("Kosten --> ");
  file_.Write(NumberText(charge.cost.dm(), 4, 2).view());
  file_.Write(" DM");
  file_.EndLine();
  file_.EndLine();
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
}

Status Report::Finish(const RunFacts& run) {
  file_.Write(" ");
  file_.EndLine();
  file_.Write("Die Gesamtkosten betragen --->  ");
  file_.Write(NumberText(run.tally->charged().cost.dm(), 4, 2).view());
  file_.Write(" DM");
  file_.EndLine();
  DURVO_RETURN_IF_ERROR(file_.Commit());
  return handle_.Close();
}

}  // namespace durvo
