/*
 * Each recorder implements an SDK interface and appends a copy of what is reported to public
 * vectors, in call order, for a test to read afterwards. Nothing here clears them, so entries
 * build up over the recorder's life. The Firebase recorder also answers requests: its callbacks
 * run inside the call itself, with dependencies available but the fetch failing.
 */
#pragma once
// Analytics and attribution clients that only remember what they were
// handed, for tests of what the game reports. Any thread.

#include "platform/adjust.h"
#include "platform/appmetrica.h"
#include "platform/firebase.h"

#include <mutex>
#include <string>
#include <vector>

namespace ka::test {

class AdjustRecorder final : public AdjustSdk {
public:
    std::vector<AdjustThirdPartySharing> sharing;
    std::vector<AdjustAdRevenue> revenue;
    void TrackAdRevenue(const AdjustAdRevenue& r) override {
        std::lock_guard lock(m_mutex);
        revenue.push_back(r);
    }
    void TrackThirdPartySharing(const AdjustThirdPartySharing& s) override {
        std::lock_guard lock(m_mutex);
        sharing.push_back(s);
    }

private:
    // One lock serves both vectors, so reports from several threads append in turn; reading the
    // vectors directly does not take it.
    std::mutex m_mutex;
};

class FirebaseRecorder final : public FirebaseSdk {
public:
    struct Event {
        std::string name;
        std::vector<FirebaseParameter> parameters;
    };
    std::vector<FirebaseConsentMap> consent;
    std::vector<Event> events;

    // `done` runs before this returns, so the caller's state must be ready beforehand; an empty
    // callback is skipped.
    void CheckAndFixDependenciesAsync(DependencyCallback done) override {
        if (done) done(FirebaseDependencyStatus::Available);
    }
    FirebaseApp DefaultInstance() override { return {"[DEFAULT]"}; }
    void SetAnalyticsCollectionEnabled(bool) override {}
    void LogEvent(std::string_view name) override { events.push_back({std::string(name), {}}); }
    // The span only borrows its elements, so they are copied into a vector that outlives the call.
    void LogEvent(std::string_view name, std::span<const FirebaseParameter> parameters) override {
        events.push_back({std::string(name), {parameters.begin(), parameters.end()}});
    }
    void SetConsent(const FirebaseConsentMap& c) override { consent.push_back(c); }
    void SetDefaultsAsync(const std::map<std::string, FirebaseRemoteConfigValue>&,
                          Completion done) override {
        if (done) done(true);
    }
    // Fails at once, in agreement with LastFetchStatus() and ActivateAsync().
    void FetchAsync(std::chrono::seconds, Completion done) override {
        if (done) done(false);
    }
    FirebaseLastFetchStatus LastFetchStatus() const override {
        return FirebaseLastFetchStatus::Failure;
    }
    void ActivateAsync(Completion done) override {
        if (done) done(false);
    }
    // The getters ignore the key: they give false, 0 and Static even after SetDefaultsAsync()
    // reported success, because the defaults are not stored.
    bool GetBoolean(std::string_view) const override { return false; }
    double GetDouble(std::string_view) const override { return 0; }
    FirebaseValueSource GetValueSource(std::string_view) const override {
        return FirebaseValueSource::Static;
    }
};

class AppMetricaRecorder final : public AppMetricaSdk {
public:
    struct Event {
        std::string name;
        std::string parameters;
    };
    std::vector<Event> events;
    std::vector<AppMetricaAdRevenue> revenue;
    void Activate(const AppMetricaConfig&) override {}
    void ReportEvent(std::string_view name) override { events.push_back({std::string(name), {}}); }
    // The JSON is kept as unparsed text, so comparisons depend on its exact spelling.
    void ReportEvent(std::string_view name, std::string_view json) override {
        events.push_back({std::string(name), std::string(json)});
    }
    void ReportAdRevenue(const AppMetricaAdRevenue& r) override { revenue.push_back(r); }
    void ReportError(std::string_view, std::string_view, std::string_view) override {}
    void SendEventsBuffer() override {}
};

} // namespace ka::test
