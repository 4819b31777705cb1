#pragma once
// A remote configuration service for tests: each step succeeds or fails as
// set; a fetch completes at once, or when the test says (manual), with the
// configuration the test gave. Main thread only.

#include "platform/remote_config.h"

#include <string>
#include <utility>
#include <vector>

namespace ka::test {

class FakeRemoteConfig final : public RemoteConfigService {
public:
    std::string initError, signInError, fetchError;
    /// Fetches wait for CompleteFetch.
    bool manual = false;
    AppConfig next;
    int fetches = 0;

    /// The configuration {"RemoteJsonValues": document}.
    void SetDocument(std::string document) {
        next = AppConfig();
        next.Set("RemoteJsonValues", std::move(document));
    }

    ServicesState State() const override { return m_state; }
    ServiceTask InitializeServices() override {
        if (initError.empty()) m_state = ServicesState::Initialized;
        return ServiceTask::Done(initError);
    }
    bool IsSignedIn() const override { return m_signedIn; }
    ServiceTask SignInAnonymously() override {
        m_signedIn = signInError.empty();
        return ServiceTask::Done(signInError);
    }
    int AddFetchCompleted(FetchCompleted handler) override {
        m_handlers.emplace_back(m_nextId, std::move(handler));
        return m_nextId++;
    }
    void RemoveFetchCompleted(int id) override {
        std::erase_if(m_handlers, [id](const auto& h) { return h.first == id; });
    }
    int Handlers() const { return static_cast<int>(m_handlers.size()); }
    ServiceTask FetchConfigs(const UserAttributes&, const AppAttributes&) override {
        ++fetches;
        ServiceTask task;
        m_pending.push_back(task);
        if (!manual) CompleteFetch();
        return task;
    }
    /// Ends the waiting fetches as set now.
    void CompleteFetch() {
        auto pending = std::exchange(m_pending, {});
        for (ServiceTask& task : pending) {
            if (!fetchError.empty()) {
                task.Complete(fetchError);
                continue;
            }
            m_config = next;
            const auto handlers = m_handlers;
            for (const auto& [id, h] : handlers)
                h(ConfigResponse{ConfigResponse::Origin::Remote, "test"});
            task.Complete();
        }
    }
    const AppConfig& AppConfiguration() const override { return m_config; }

private:
    ServicesState m_state = ServicesState::Uninitialized;
    bool m_signedIn = false;
    AppConfig m_config;
    std::vector<std::pair<int, FetchCompleted>> m_handlers;
    std::vector<ServiceTask> m_pending;
    int m_nextId = 1;
};

} // namespace ka::test
