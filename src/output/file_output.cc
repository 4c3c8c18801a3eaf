#include "output/file_output.h"

#include "output/csv_export.h"
#include "output/html_page.h"
#include "output/json_export.h"

namespace durvo {
namespace {

template <typename Kind>
std::unique_ptr<FileOutput> Make(FileSystem& file_system, std::string path) {
  return std::make_unique<Kind>(file_system, std::move(path));
}

const FileOutputKind kFileOutputKinds[] = {
    {"--csv", "die CSV-Datei", CsvExport::Recognises, false, Make<CsvExport>},
    {"--html", "die Seite", HtmlPage::Recognises, true, Make<HtmlPage>},
    {"--json", "die JSON-Datei", JsonExport::Recognises, true,
     Make<JsonExport>},
};

}  // namespace

std::span<const FileOutputKind> FileOutputKinds() { return kFileOutputKinds; }

}  // namespace durvo
