#include "output/sqlite_export.h"

#include <cmath>
#include <cstdio>
#include <string_view>

#include "console/cp437.h"
#include "output/call_outcome.h"
#include "output/call_row.h"
#include "output/tally.h"
#include "output/tariff_notes.h"

namespace durvo {
namespace {

constexpr std::string_view kMagic = std::string_view("SQLite format 3\0", 16);
// Where SQLite's header keeps the application_id, big-endian.
constexpr std::size_t kApplicationIdAt = 68;

// The calls' columns begin with the CSV's, by their names and in their
// order, so that a reader of one finds its way in the other.
constexpr std::string_view kSchema = R"sql(
CREATE TABLE logs (
  id INTEGER PRIMARY KEY,
  name TEXT NOT NULL,
  digest TEXT,
  auswahl TEXT,
  dateien INTEGER,
  erster_tag TEXT,
  letzter_tag TEXT,
  jahr INTEGER,
  anwahlen INTEGER NOT NULL,
  mit_verbindung INTEGER NOT NULL,
  ohne_verbindung INTEGER NOT NULL,
  unvollstaendig INTEGER NOT NULL,
  dauer_unlesbar INTEGER NOT NULL,
  datum_rueckwaerts INTEGER NOT NULL
);
CREATE TABLE tarife (
  tarif_ab TEXT PRIMARY KEY,
  name TEXT NOT NULL,
  titel TEXT NOT NULL,
  bis TEXT,
  einheit_dm REAL NOT NULL,
  einheit_zehntelpf INTEGER NOT NULL,
  quellen TEXT NOT NULL
);
CREATE TABLE anrufe (
  id INTEGER PRIMARY KEY,
  datum TEXT,
  uhrzeit TEXT NOT NULL,
  wochentag TEXT,
  nummer TEXT NOT NULL,
  vorwahl TEXT NOT NULL,
  zone TEXT,
  tarif TEXT,
  sekunden INTEGER NOT NULL,
  einheiten INTEGER NOT NULL,
  kosten_dm REAL NOT NULL,
  status TEXT NOT NULL,
  kosten_eur REAL NOT NULL,
  tarif_ab TEXT,
  schaetzung TEXT,
  kosten_pf INTEGER NOT NULL,
  kosten_zehntelpf INTEGER NOT NULL,
  jahr INTEGER NOT NULL,
  monat INTEGER,
  log INTEGER NOT NULL REFERENCES logs (id)
);
)sql";

constexpr std::string_view kInsertCall =
    "INSERT INTO anrufe VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, "
    "?11, ?12, ?13, ?14, ?15, ?16, ?17, ?18, ?19, ?20)";

// The totals of the charged calls, each amount summed exact and rounded
// once, as the report sums them; `from` names the calls, as `anrufe`.
std::string Totals(std::string_view from) {
  const std::string f(from);
  return "COUNT(" + f + ".id) AS anrufe, COALESCE(SUM(" + f +
         ".einheiten), 0) AS einheiten, COALESCE(SUM(" + f +
         ".sekunden), 0) AS sekunden, (COALESCE(SUM(" + f +
         ".kosten_zehntelpf), 0) + 5) / 10 AS kosten_pf, ((COALESCE(SUM(" + f +
         ".kosten_zehntelpf), 0) + 5) / 10) / 100.0 AS kosten_dm, "
         "COALESCE(SUM(" + f + ".kosten_zehntelpf), 0) / 1000.0 / " +
         std::to_string(kDmPerEuro) + " AS kosten_eur";
}

// A view of the totals by `key` (`name` in the view), in the order
// `order`; the whole without a key.
std::string TotalsView(std::string_view view, std::string_view key,
                       std::string_view name, std::string_view order) {
  std::string sql = "CREATE VIEW " + std::string(view) + " AS SELECT ";
  if (!key.empty()) sql += std::string(key) + " AS " + std::string(name) + ", ";
  sql += Totals("anrufe") + " FROM anrufe WHERE status = 'berechnet'";
  if (!key.empty()) sql += " GROUP BY " + std::string(key);
  if (!order.empty()) sql += " ORDER BY " + std::string(order);
  return sql + ";\n";
}

// Every year from the first to the last a call was counted into, those
// between without a call included, each with its totals, its estimated
// calls and whether a call or a log's days cover it; the change against
// the year before in DM as shown and in per cent, none for the first year
// and none where either year is one no log covers (a cost not known is
// not 0 DM), and no per cent after a year of 0 DM. As the tally's table of
// years, which the other outputs show.
constexpr std::string_view kYearView = R"sql(
CREATE VIEW nach_jahr AS
WITH RECURSIVE
  jahre(jahr) AS (
    SELECT MIN(jahr) FROM anrufe
    UNION ALL SELECT jahre.jahr + 1 FROM jahre
      WHERE jahre.jahr < (SELECT MAX(jahr) FROM anrufe)),
  summen AS (
    SELECT jahr, COUNT(*) AS anrufe, SUM(einheiten) AS einheiten,
      SUM(sekunden) AS sekunden, SUM(kosten_zehntelpf) AS zehntel,
      SUM(schaetzung IS NOT NULL) AS geschaetzt
    FROM anrufe WHERE status = 'berechnet' GROUP BY jahr),
  zeilen AS (
    SELECT jahre.jahr AS jahr, COALESCE(anrufe, 0) AS anrufe,
      COALESCE(einheiten, 0) AS einheiten, COALESCE(sekunden, 0) AS sekunden,
      (COALESCE(zehntel, 0) + 5) / 10 AS kosten_pf,
      COALESCE(zehntel, 0) AS zehntel, COALESCE(geschaetzt, 0) AS geschaetzt,
      EXISTS (SELECT 1 FROM anrufe WHERE anrufe.jahr = jahre.jahr)
        OR EXISTS (SELECT 1 FROM logs
          WHERE CAST(substr(erster_tag, 1, 4) AS INTEGER) <= jahre.jahr
            AND CAST(substr(letzter_tag, 1, 4) AS INTEGER) >= jahre.jahr)
        AS von_log_abgedeckt
    FROM jahre LEFT JOIN summen ON summen.jahr = jahre.jahr
    WHERE jahre.jahr IS NOT NULL),
  mit_vorjahr AS (
    SELECT *, LAG(kosten_pf) OVER (ORDER BY jahr) AS vorjahr_pf,
      LAG(von_log_abgedeckt) OVER (ORDER BY jahr) AS vorjahr_abgedeckt
    FROM zeilen)
SELECT jahr, anrufe, einheiten, sekunden, kosten_pf,
  kosten_pf / 100.0 AS kosten_dm,
  zehntel / 1000.0 / )sql";

constexpr std::string_view kYearViewEnd = R"sql( AS kosten_eur,
  geschaetzt,
  CASE WHEN von_log_abgedeckt AND vorjahr_abgedeckt
    THEN (kosten_pf - vorjahr_pf) / 100.0 END AS aenderung_dm,
  CASE WHEN von_log_abgedeckt AND vorjahr_abgedeckt AND vorjahr_pf > 0
    THEN 100.0 * (kosten_pf - vorjahr_pf) / vorjahr_pf END
    AS aenderung_prozent,
  von_log_abgedeckt
FROM mit_vorjahr ORDER BY jahr;
)sql";

std::string Views() {
  return TotalsView("nach_zone", "zone", "zone", "kosten_pf DESC, zone") +
         TotalsView("nach_monat",
                    "CASE WHEN anrufe.monat IS NOT NULL THEN "
                    "printf('%04d-%02d', jahr, anrufe.monat) END",
                    "monat", "monat IS NULL, monat") +
         std::string(kYearView) + std::to_string(kDmPerEuro) +
         std::string(kYearViewEnd) +
         TotalsView("nach_nummer", "nummer", "nummer",
                    "kosten_pf DESC, nummer") +
         "CREATE VIEW nach_tarif AS SELECT anrufe.tarif_ab AS tarif_ab, "
         "tarife.name AS name, " + Totals("anrufe") +
         ", SUM(anrufe.schaetzung IS NOT NULL) AS geschaetzt FROM anrufe "
         "LEFT JOIN tarife ON tarife.tarif_ab = anrufe.tarif_ab WHERE "
         "anrufe.status = 'berechnet' GROUP BY anrufe.tarif_ab ORDER BY "
         "anrufe.tarif_ab;\n" +
         TotalsView("gesamt", "", "", "");
}

std::string IsoDate(const CalendarDate& date) {
  char text[16];
  std::snprintf(text, sizeof text, "%04u-%02u-%02u", date.year, date.month,
                date.day);
  return text;
}

void TextOrNull(Database::Statement& statement, int parameter,
                std::string_view utf8) {
  if (utf8.empty()) {
    statement.Null(parameter);
  } else {
    statement.Text(parameter, utf8);
  }
}

void DateOrNull(Database::Statement& statement, int parameter,
                const std::optional<CalendarDate>& date) {
  if (date) {
    statement.Text(parameter, IsoDate(*date));
  } else {
    statement.Null(parameter);
  }
}

// The logs of the run the database takes, by their ids; `selection` as
// the options chose the calls ("--month Nov"), empty for all.
void WriteLogs(Database& database, const RunFacts& run,
               std::span<const std::int64_t> ids) {
  const std::unique_ptr<Database::Statement> insert = database.Prepare(
      "INSERT INTO logs VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, "
      "?11, ?12, ?13, ?14)");
  if (!insert) return;
  for (std::size_t i = 0; i < run.logs.size() && i < ids.size(); ++i) {
    if (ids[i] == 0) continue;
    const LogFacts& log = run.logs[i];
    insert->Integer(1, ids[i]);
    insert->Text(2, log.name);
    TextOrNull(*insert, 3, log.digest);
    TextOrNull(*insert, 4, run.selection_options);
    if (log.members_together > 0) insert->Integer(5, log.members_together);
    DateOrNull(*insert, 6, log.first_day);
    DateOrNull(*insert, 7, log.last_day);
    if (log.last_year) insert->Integer(8, *log.last_year);
    insert->Integer(9, log.scan.dial_outs);
    insert->Integer(10, log.scan.indexed);
    insert->Integer(11, log.scan.not_connected());
    insert->Integer(12, log.scan.dropped);
    insert->Integer(13, log.scan.damaged_durations.count);
    insert->Integer(14, log.scan.backward_dates.count);
    insert->Step();
  }
}

// Each tariff that priced calls of this run, unless an earlier run
// recorded it.
void WriteTariffs(Database& database, const Tally& tally) {
  const std::unique_ptr<Database::Statement> insert = database.Prepare(
      "INSERT OR IGNORE INTO tarife VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)");
  if (!insert) return;
  for (const Tally::TariffTotals& used : tally.Tariffs()) {
    const Tariff& tariff = *used.tariff;
    insert->Text(1, TariffKey(tariff));
    insert->Text(2, tariff.name);
    insert->Text(3, tariff.title);
    DateOrNull(*insert, 4, tariff.to);
    const std::int64_t tenths = tariff.unit_price.tenth_pfennigs();
    insert->Real(5, static_cast<double>(tenths) / 1000);
    insert->Integer(6, tenths);
    std::string sources;
    for (const std::string& source : tariff.sources) {
      if (!sources.empty()) sources += '\n';
      sources += source;
    }
    insert->Text(7, sources);
    insert->Step();
  }
}

// The first integer of the first row of `sql`; 0 without one.
std::int64_t FirstInteger(Database& database, std::string_view sql) {
  const std::unique_ptr<Database::Statement> query = database.Prepare(sql);
  return query && query->NextRow() ? query->IntegerAt(0) : 0;
}

}  // namespace

SqliteExport::SqliteExport(FileSystem& file_system, std::string path)
    : FileOutput(file_system, std::move(path)), database_(file_system) {}

// The statement goes before the database it belongs to.
SqliteExport::~SqliteExport() { insert_call_.reset(); }

bool SqliteExport::Recognises(const FileEnds& ends) {
  const std::string_view head = ends.head;
  if (!head.starts_with(kMagic) || head.size() < kApplicationIdAt + 4) {
    return false;
  }
  std::uint32_t id = 0;
  for (std::size_t i = 0; i < 4; ++i) {
    id = id << 8 | static_cast<unsigned char>(head[kApplicationIdAt + i]);
  }
  return id == static_cast<std::uint32_t>(kApplicationId);
}

Status SqliteExport::Create(const OutputTarget& target) {
  DURVO_RETURN_IF_ERROR(file_.Create(target));
  if (target.existing) {
    if (const Status made =
            database_.CreateFrom(file_.shown_path(), target.path);
        !made.ok()) {
      return database_.damaged() ? Unreadable() : made;
    }
    // An empty file is a database without tables, made anew.
    earlier_ = FirstInteger(database_, "SELECT COUNT(*) FROM sqlite_master") > 0;
    if (!database_.status().ok()) {
      return database_.damaged() ? Unreadable() : database_.status();
    }
  } else {
    DURVO_RETURN_IF_ERROR(database_.Create(file_.shown_path()));
  }
  if (earlier_) {
    DURVO_RETURN_IF_ERROR(ReadEarlier());
    database_.Execute("BEGIN;");
  } else {
    database_.Execute("PRAGMA application_id = " +
                      std::to_string(kApplicationId) +
                      "; PRAGMA user_version = " +
                      std::to_string(kLayoutVersion) + ";");
    // One transaction for the whole run: a row is a write of memory, not
    // of a page.
    database_.Execute("BEGIN;");
    database_.Execute(kSchema);
    database_.Execute(Views());
  }
  insert_call_ = database_.Prepare(kInsertCall);
  return Status::Ok();
}

// A database SQLite cannot read is refused before the run begins, as one
// of another layout is, and stays as it is.
Status SqliteExport::Unreadable() const {
  return Status::Refused("die Datenbank " + file_.shown_path() +
                         " lässt sich nicht lesen (beschädigt?) und bleibt, "
                         "wie sie ist. Bitte einen anderen Namen angeben.");
}

Status SqliteExport::ReadEarlier() {
  const std::int64_t version = FirstInteger(database_, "PRAGMA user_version");
  if (version != kLayoutVersion) {
    return Status::Refused(
        "die Datenbank " + file_.shown_path() + " hat den Aufbau " +
        std::to_string(version) + "; diese Ausgabe von durvo2 schreibt den "
        "Aufbau " + std::to_string(kLayoutVersion) +
        " und lässt sie, wie sie ist. Bitte einen anderen Namen angeben.");
  }
  if (const std::unique_ptr<Database::Statement> digests =
          database_.Prepare("SELECT digest FROM logs WHERE digest IS NOT NULL")) {
    while (digests->NextRow()) {
      known_digests_.emplace(digests->TextAt(0));
    }
  }
  next_log_id_ = FirstInteger(database_, "SELECT MAX(id) FROM logs") + 1;
  next_call_id_ = FirstInteger(database_, "SELECT MAX(id) FROM anrufe") + 1;
  if (!database_.status().ok()) {
    return database_.damaged() ? Unreadable() : database_.status();
  }
  return Status::Ok();
}

void SqliteExport::Begin(std::span<LogFacts> logs) {
  log_ids_.assign(logs.size(), 0);
  for (std::size_t i = 0; i < logs.size(); ++i) {
    LogFacts& log = logs[i];
    if (log.skipped == LogFacts::Skipped::kSameAsEarlier) continue;
    if (!log.digest.empty() && !known_digests_.insert(log.digest).second) {
      log.in_database = true;
      continue;
    }
    log_ids_[i] = next_log_id_++;
    adds_logs_ = true;
  }
}

Status SqliteExport::Add(const CallOutcome& outcome) {
  if (!insert_call_) return Status::Ok();  // the failure shows at Finish
  if (outcome.log >= log_ids_.size() || log_ids_[outcome.log] == 0) {
    return Status::Ok();
  }
  Database::Statement& insert = *insert_call_;
  const CallRow row = RowOf(outcome);
  insert.Integer(1, next_call_id_++);
  DateOrNull(insert, 2, row.date);
  // Log bytes are code page 437; the database's texts are UTF-8.
  utf8_.clear();
  AppendCp437AsUtf8(row.time, utf8_);
  insert.Text(3, utf8_);
  TextOrNull(insert, 4, row.weekday);
  utf8_.clear();
  AppendCp437AsUtf8(row.number, utf8_);
  insert.Text(5, utf8_);
  utf8_.clear();
  AppendCp437AsUtf8(row.code, utf8_);
  insert.Text(6, utf8_);
  TextOrNull(insert, 7, row.zone);
  TextOrNull(insert, 8, row.tariff);
  insert.Integer(9, std::llround(row.seconds));
  insert.Integer(10, row.units);
  insert.Real(11, row.cost_dm);
  insert.Text(12, row.status);
  insert.Real(13, std::round(row.cost_eur * 100) / 100);
  if (row.sheet != nullptr) {
    insert.Text(14, TariffKey(*row.sheet));
  }
  if (row.estimate != Estimate::kNone) {
    insert.Text(15, EstimateWords(row.estimate));
  }
  insert.Integer(16, outcome.cost().pfennigs());
  insert.Integer(17, outcome.cost().tenth_pfennigs());
  insert.Integer(18, outcome.mailing_day.year);
  // As the log writes it: a day no calendar has (30 Feb) has no datum,
  // but its month.
  if (const std::optional<std::uint8_t> month =
          outcome.mailing_day.written.month) {
    insert.Integer(19, *month);
  }
  insert.Integer(20, log_ids_[outcome.log]);
  insert.Step();
  return Status::Ok();
}

Status SqliteExport::Finish(const RunFacts& run) {
  insert_call_.reset();
  // Nothing to add: the earlier database stays as it was, byte for byte,
  // and the copy goes.
  if (earlier_ && !adds_logs_) return Status::Ok();
  WriteLogs(database_, run, log_ids_);
  WriteTariffs(database_, *run.tally);
  database_.Execute("COMMIT;");
  DURVO_RETURN_IF_ERROR(database_.WriteTo(file_));
  return file_.Commit();
}

}  // namespace durvo
