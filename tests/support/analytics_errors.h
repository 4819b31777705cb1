/*
 * Flattens each error report into one string with its parts joined by "|", and counts the start-up
 * calls. One object implements both service interfaces, so a single instance can stand in for both
 * and hold the results side by side. Reports go to `metrica` or `ga` according to the service
 * called, in call order, and nothing here clears them.
 */
#pragma once
// AppMetrica and GameAnalytics for tests that look at error reports and the
// start-up calls only; every other call is ignored. Main thread only.

#include "platform/appmetrica.h"
#include "platform/gameanalytics.h"

#include <string>
#include <vector>

namespace ka::test {

/// The analytics services' error reports and start-up calls, written down.
struct AnalyticsErrors final : AppMetricaSdk, GameAnalyticsSdk {
    std::vector<std::string> metrica, ga;
    void Activate(const AppMetricaConfig&) override {}
    void ReportEvent(std::string_view) override {}
    void ReportEvent(std::string_view, std::string_view) override {}
    void ReportAdRevenue(const AppMetricaAdRevenue&) override {}
    void ReportError(std::string_view condition, std::string_view message,
                     std::string_view trace) override {
        // The trace is reduced to the word "trace" or to nothing, so tests don't depend on stack
        // text: "E", "m" and a filled trace give "E|m|trace", an empty one "E|m|".
        metrica.push_back(std::string(condition) + "|" + std::string(message) + "|" +
                          std::string(trace.empty() ? "" : "trace"));
    }
    void SendEventsBuffer() override {}
    int initialized = 0, maxSubscriptions = 0;
    // A count and not a flag, so a second start shows up as 2.
    void Initialize() override { ++initialized; }
    void NewDesignEvent(std::string_view) override {}
    void NewProgressionEvent(GAProgressionStatus, std::string_view) override {}
    void NewProgressionEvent(GAProgressionStatus, std::string_view, std::string_view) override {}
    void NewProgressionEvent(GAProgressionStatus, std::string_view, int) override {}
    void NewResourceEvent(GAResourceFlowType, std::string_view, float, std::string_view,
                          std::string_view) override {}
    void NewBusinessEvent(std::string_view, int, std::string_view, std::string_view,
                          std::string_view) override {}
    void NewAdEvent(GAAdAction, GAAdType, std::string_view, std::string_view) override {}
    void SubscribeMaxImpressions() override { ++maxSubscriptions; }
    void AttachAdMobImpressionListener(GAAdMobAdKind, std::string_view, uint64_t) override {}
    void HandleLog(std::string_view log, std::string_view trace, GALogType type) override {
        // The trace comes second here and the type last, as in "boom|trace|exception". Types
        // besides Exception all become "other".
        ga.push_back(std::string(log) + "|" + (trace.empty() ? "" : "trace") + "|" +
                     (type == GALogType::Exception ? "exception" : "other"));
    }
};

} // namespace ka::test
