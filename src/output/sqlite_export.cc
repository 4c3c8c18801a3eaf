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
  tarif_ab TEXT NOT NULL,
  name TEXT NOT NULL,
  titel TEXT NOT NULL,
  bis TEXT,
  einheit_dm REAL NOT NULL,
  einheit_zehntelpf INTEGER NOT NULL,
  quellen TEXT NOT NULL,
  anrufe INTEGER NOT NULL,
  geschaetzt INTEGER NOT NULL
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

// A view of the charged calls' totals by `key` (`name` in the view), in
// the order `order`; the whole without a key. Amounts are summed exact and
// rounded once, as the report sums them.
std::string TotalsView(std::string_view view, std::string_view key,
                       std::string_view name, std::string_view order) {
  std::string sql = "CREATE VIEW " + std::string(view) + " AS SELECT ";
  if (!key.empty()) sql += std::string(key) + " AS " + std::string(name) + ", ";
  sql +=
      "COUNT(*) AS anrufe, COALESCE(SUM(einheiten), 0) AS einheiten, "
      "COALESCE(SUM(sekunden), 0) AS sekunden, "
      "(COALESCE(SUM(kosten_zehntelpf), 0) + 5) / 10 AS kosten_pf, "
      "((COALESCE(SUM(kosten_zehntelpf), 0) + 5) / 10) / 100.0 AS kosten_dm, "
      "COALESCE(SUM(kosten_zehntelpf), 0) / 1000.0 / " +
      std::to_string(kDmPerEuro) + " AS kosten_eur "
      "FROM anrufe WHERE status = 'berechnet'";
  if (!key.empty()) sql += " GROUP BY " + std::string(key);
  if (!order.empty()) sql += " ORDER BY " + std::string(order);
  return sql + ";\n";
}

std::string Views() {
  return TotalsView("nach_zone", "zone", "zone", "kosten_pf DESC, zone") +
         TotalsView("nach_monat",
                    "CASE WHEN anrufe.monat IS NOT NULL THEN "
                    "printf('%04d-%02d', jahr, anrufe.monat) END",
                    "monat", "monat IS NULL, monat") +
         TotalsView("nach_jahr", "jahr", "jahr", "jahr") +
         TotalsView("nach_nummer", "nummer", "nummer",
                    "kosten_pf DESC, nummer") +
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

void WriteLogs(Database& database, const RunFacts& run) {
  const std::unique_ptr<Database::Statement> insert = database.Prepare(
      "INSERT INTO logs VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, "
      "?11, ?12)");
  if (!insert) return;
  std::int64_t id = 0;
  for (const LogFacts& log : run.logs) {
    insert->Integer(1, ++id);
    insert->Text(2, log.name);
    if (log.members_together > 0) insert->Integer(3, log.members_together);
    DateOrNull(*insert, 4, log.first_day);
    DateOrNull(*insert, 5, log.last_day);
    if (log.last_year) insert->Integer(6, *log.last_year);
    insert->Integer(7, log.scan.dial_outs);
    insert->Integer(8, log.scan.indexed);
    insert->Integer(9, log.scan.not_connected());
    insert->Integer(10, log.scan.dropped);
    insert->Integer(11, log.scan.damaged_durations.count);
    insert->Integer(12, log.scan.backward_dates.count);
    insert->Step();
  }
}

void WriteTariffs(Database& database, const Tally& tally) {
  const std::unique_ptr<Database::Statement> insert = database.Prepare(
      "INSERT INTO tarife VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)");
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
    insert->Integer(8, used.totals.calls);
    insert->Integer(9, used.estimated_calls);
    insert->Step();
  }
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
  DURVO_RETURN_IF_ERROR(database_.Create(file_.shown_path()));
  database_.Execute("PRAGMA application_id = " +
                    std::to_string(kApplicationId) +
                    "; PRAGMA user_version = " +
                    std::to_string(kLayoutVersion) + ";");
  // One transaction for the whole run: a row is a write of memory, not of
  // a page.
  database_.Execute("BEGIN;");
  database_.Execute(kSchema);
  insert_call_ = database_.Prepare(kInsertCall);
  return Status::Ok();
}

Status SqliteExport::Add(const CallOutcome& outcome) {
  if (!insert_call_) return Status::Ok();  // the failure shows at Finish
  Database::Statement& insert = *insert_call_;
  const CallRow row = RowOf(outcome);
  insert.Integer(1, ++calls_);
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
  insert.Integer(20, static_cast<std::int64_t>(outcome.log) + 1);
  insert.Step();
  return Status::Ok();
}

Status SqliteExport::Finish(const RunFacts& run) {
  insert_call_.reset();
  WriteLogs(database_, run);
  WriteTariffs(database_, *run.tally);
  database_.Execute(Views());
  database_.Execute("COMMIT;");
  DURVO_RETURN_IF_ERROR(database_.WriteTo(file_));
  return file_.Commit();
}

}  // namespace durvo
