#include "output/tariff_notes.h"

#include <cstdio>

namespace durvo {

std::string TariffsUsedText(const Tally& tally) {
  const std::vector<Tally::TariffTotals> tariffs = tally.Tariffs();
  if (tariffs.empty()) return "ohne Tarif";
  std::string text =
      tariffs.size() == 1 ? "mit dem Tarif " : "mit den Tarifen ";
  for (std::size_t i = 0; i < tariffs.size(); ++i) {
    if (i > 0) text += i + 1 == tariffs.size() ? " und " : ", ";
    text += tariffs[i].tariff->name;
  }
  return text;
}

std::vector<std::string> EstimateTexts(const Tally& tally) {
  std::vector<std::string> texts;
  for (const Tally::TariffTotals& totals : tally.Tariffs()) {
    const Tariff& tariff = *totals.tariff;
    for (std::size_t reason = 1; reason < totals.estimates_by_reason.size();
         ++reason) {
      const std::int64_t calls = totals.estimates_by_reason[reason];
      if (calls == 0) continue;
      const bool one = calls == 1;
      std::string text =
          std::to_string(calls) + (one ? " Anruf ist" : " Anrufe sind") +
          " mit dem Tarif " + TariffLabel(tariff) + " geschätzt: ";
      const std::string their = one ? "sein" : "ihr";
      switch (static_cast<Estimate>(reason)) {
        case Estimate::kBeforeFirst:
          text += their + " Tag liegt vor dem ersten bekannten Tarif.";
          break;
        case Estimate::kAfterLast:
          text += their + " Tag liegt nach dem" +
                  (totals.vouched_until
                       ? ' ' + GermanDate(*totals.vouched_until) + ", dem"
                       : std::string()) +
                  " letzten Tag, für den die Quellen ihn belegen.";
          break;
        case Estimate::kZoneMissing:
          text += "der Tarif " + std::string(one ? "seines" : "ihres") +
                  " Tages gibt " + std::string(one ? "seine" : "ihre") +
                  " Zone nicht an.";
          break;
        case Estimate::kDateUnreadable:
          text += their +
                  " Datum ist unlesbar; es gilt der Tarif des "
                  "Anrufs davor (beim ersten der vom 1. Januar).";
          break;
        case Estimate::kNone:
          break;
      }
      texts.push_back(std::move(text));
    }
  }
  return texts;
}

std::string TariffKey(const Tariff& tariff) {
  char key[16];
  std::snprintf(key, sizeof key, "%04u-%02u-%02u", tariff.from.year,
                tariff.from.month, tariff.from.day);
  return key;
}

std::string_view EstimateWords(Estimate estimate) {
  switch (estimate) {
    case Estimate::kNone:
      return "";
    case Estimate::kBeforeFirst:
      return "vor dem ersten Tarif";
    case Estimate::kAfterLast:
      return "nach dem letzten Tarif";
    case Estimate::kZoneMissing:
      return "Zone fehlt im Tarif";
    case Estimate::kDateUnreadable:
      return "Datum unlesbar";
  }
  return "";
}

}  // namespace durvo
