#include "output/file_output.h"

#include "output/csv_export.h"
#include "output/html_page.h"
#include "output/json_export.h"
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

const FileOutputKind kFileOutputKinds[] = {
    {"--csv", "die CSV-Datei", RecognisesHead<CsvExport::Recognises>, false,
     Make<CsvExport>},
    {"--html", "die Seite", RecognisesHead<HtmlPage::Recognises>, true,
     Make<HtmlPage>},
    {"--json", "die JSON-Datei", RecognisesHead<JsonExport::Recognises>, true,
     Make<JsonExport>},
    {"--xlsx", "die Arbeitsmappe", XlsxExport::Recognises, true,
     Make<XlsxExport>, Workbook::BuiltIn, /*binary=*/true},
};

}  // namespace

std::span<const FileOutputKind> FileOutputKinds() { return kFileOutputKinds; }

}  // namespace durvo
