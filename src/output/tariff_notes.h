#ifndef DURVO_OUTPUT_TARIFF_NOTES_H_
#define DURVO_OUTPUT_TARIFF_NOTES_H_

#include <string>
#include <vector>

#include "output/tally.h"

namespace durvo {

// "mit dem Tarif 1996", "mit den Tarifen 1995, 1996 und 1996-07": the
// tariffs that priced the run's calls; "ohne Tarif" when none was charged.
std::string TariffsUsedText(const Tally& tally);

// One sentence for each tariff and reason of the calls priced as
// estimates: how many, with which tariff, and why. None without estimates.
std::vector<std::string> EstimateTexts(const Tally& tally);

// "2025-07-01": a tariff as the outputs that list calls name it, by its
// first day.
std::string TariffKey(const Tariff& tariff);

// "Tag vor dem ersten Tarif" and the like: the reason in a few words, for
// a table cell.
std::string_view EstimateWords(Estimate estimate);

}  // namespace durvo

#endif  // DURVO_OUTPUT_TARIFF_NOTES_H_
