#pragma once
// What a MAX impression reports: the placement event when an advert is
// shown, and the fan-out of a paid impression to Firebase, Adjust and
// AppMetrica. The placement names are the orchestrator's at the moment of
// the report. Main thread only.

#include "platform/max.h"

#include <string_view>

namespace ka {

/// AppMetrica's "Ads_Placements" event for a MAX format and placement.
void ReportMaxPlacement(MaxAdFormat format, std::string_view placement);

/// A paid impression: two identical Firebase events ("ad_impression",
/// "paid_ad_impression"), Adjust's revenue record, the placement event for
/// banner, MREC and app-open, and AppMetrica's revenue record.
void ReportMaxRevenue(MaxAdFormat format, const MaxAdInfo& info);

} // namespace ka
