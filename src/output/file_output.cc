#include "output/file_output.h"

#include "output/csv_export.h"
#include "output/html_page.h"
#include "output/json_export.h"
#include "output/sqlite_export.h"
#include "output/xlsx_export.h"

namespace durvo {
namespace {

template <typename Kind>
std::unique_ptr<FileOutput> Make(FileSystem& file_system, std::string path) {
  return std::make_unique<Kind>(file_system, std::move(path));
}

// The text outputs carry their mark at the head.
template <bool (*ByHead)(std::string_view)>
bool RecognisesHead(const FileEnds& ends) {
  return ByHead(ends.head);
}

// In the order --help lists them, and their files are made and finished.
const FileOutputKind kFileOutputKinds[] = {
    {.option = "--csv",
     .argument = "DATEI",
     .help = "alle Anrufe zusätzlich als CSV (UTF-8) in DATEI\n",
     .role = "die CSV-Datei",
     .recognises = RecognisesHead<CsvExport::Recognises>,
     .needs_details = false,
     .make = Make<CsvExport>},
    {.option = "--html",
     .argument = "DATEI",
     .help = "eine Seite mit Bildern, wohin das Geld ging (HTML,\n"
             "ohne Skript, für jeden Browser und zum Drucken)\n",
     .role = "die Seite",
     .recognises = RecognisesHead<HtmlPage::Recognises>,
     .needs_details = true,
     .make = Make<HtmlPage>},
    {.option = "--json",
     .argument = "DATEI",
     .help = "alles als ein JSON-Dokument für Skripte: Anrufe,\n"
             "Summen nach Zone, Monat, Jahr und Nummer\n",
     .role = "die JSON-Datei",
     .recognises = RecognisesHead<JsonExport::Recognises>,
     .needs_details = true,
     .make = Make<JsonExport>},
    {.option = "--xlsx",
     .argument = "DATEI",
     .help = "eine Arbeitsmappe für die Tabellenkalkulation:\n"
             "Anrufe mit Datum, Zeit und Beträgen als Zahlen,\n"
             "Summen nach Zone, Monat, Jahr, Nummer und Tarif\n",
     .role = "die Arbeitsmappe",
     .recognises = XlsxExport::Recognises,
     .needs_details = true,
     .make = Make<XlsxExport>,
     .built_in = Workbook::BuiltIn,
     .not_written = "Arbeitsmappen",
     .library = "libxlsxwriter",
     .binary = true},
    {.option = "--sqlite",
     .argument = "DATEI",
     .help = "eine SQLite-Datenbank für Abfragen: Anrufe, Logs und\n"
             "Tarife als Tabellen, Summen nach Zone, Monat, Jahr\n"
             "und Nummer als Sichten; eine Datenbank von durvo2\n"
             "wird ergänzt, Logs darin werden nicht doppelt\n"
             "eingetragen\n",
     .role = "die Datenbank",
     .recognises = SqliteExport::Recognises,
     .needs_details = false,
     .make = Make<SqliteExport>,
     .built_in = Database::BuiltIn,
     .not_written = "Datenbanken",
     .library = "SQLite",
     .binary = true,
     .needs_digests = true},
};

}  // namespace

std::span<const FileOutputKind> FileOutputKinds() { return kFileOutputKinds; }

}  // namespace durvo
