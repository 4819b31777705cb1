#include "services/desktop/desktop_remote_config.h"

#include "platform/log.h"
#include "runtime/file_text.h"
#include "runtime/json_nesting.h"

#include <nlohmann/json.hpp>

#ifdef __EMSCRIPTEN__
#include "services/web_fetch.h"
#else
#include <httplib.h>
#endif

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <fstream>
#include <mutex>
#include <sstream>
#include <system_error>
#include <thread>

namespace ka {
namespace {

void SetTimeout(float seconds, auto&& set) {
    if (!(seconds > 0) || !std::isfinite(seconds)) seconds = 3;
    const auto whole = static_cast<time_t>(seconds);
    set(whole, static_cast<time_t>((seconds - static_cast<float>(whole)) * 1e6f));
}

/// "scheme://host:port", the client's base, of an address.
std::string Origin(const std::string& url) {
    const std::size_t hostStart = url.find("://") + 3;
    return url.substr(0, url.find('/', hostStart));
}

#ifdef __EMSCRIPTEN__
/// The body of a GET through the page's fetch, which follows redirects
/// itself, under the same whole deadline and size limit; or an error text.
bool Download(const DesktopRemoteConfigOptions& o, std::string& body, std::string& finalUrl,
              std::string& error) {
    const float total =
        o.deadlineSeconds > 0 && std::isfinite(o.deadlineSeconds) ? o.deadlineSeconds : 10;
    const WebFetchAnswer a = WebFetchGet(
        o.source, std::min(total, o.connectTimeoutSeconds + o.readTimeoutSeconds), o.maxBytes);
    if (a.tooLarge) {
        error = "the answer is larger than " + std::to_string(o.maxBytes) + " bytes";
        return false;
    }
    if (!a.answered) {
        char seconds[32];
        std::snprintf(seconds, sizeof seconds, "%g", static_cast<double>(total));
        error = a.timedOut ? std::string("no whole answer within the fetch's deadline of ") +
                                 seconds + " seconds"
                           : "no answer (" + a.error + ")";
        return false;
    }
    if (a.status != 200) {
        error = "the server answered " + std::to_string(a.status) +
                (a.status == 204 ? " (no content)" : "") + " where 200 and a document was wanted";
        return false;
    }
    body = a.body;
    finalUrl = a.finalUrl;
    return true;
}
#else
/// The body of a GET, following redirects, with the address it finally came
/// from; or an error text.
bool Download(const DesktopRemoteConfigOptions& o, std::string& body, std::string& finalUrl,
              std::string& error) {
    using Clock = std::chrono::steady_clock;
    const float total =
        o.deadlineSeconds > 0 && std::isfinite(o.deadlineSeconds) ? o.deadlineSeconds : 10;
    const auto deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                             std::chrono::duration<float>(total));
    const auto late = [&] {
        char seconds[32];
        std::snprintf(seconds, sizeof seconds, "%g", static_cast<double>(total));
        error =
            std::string("no whole answer within the fetch's deadline of ") + seconds + " seconds";
        return false;
    };
    std::string url = o.source;
    for (int redirects = 0;; ++redirects) {
        const float left = std::chrono::duration<float>(deadline - Clock::now()).count();
        if (left <= 0) return late();
        const std::string base = Origin(url);
        const std::string path = base.size() < url.size() ? url.substr(base.size()) : "/";
        httplib::Client client(base);
        if (!client.is_valid()) {
            error = "cannot use the address " + url;
            return false;
        }
        // No single wait outlasts what is left of the whole.
        SetTimeout(std::min(o.connectTimeoutSeconds, left),
                   [&](time_t s, time_t us) { client.set_connection_timeout(s, us); });
        SetTimeout(std::min(o.readTimeoutSeconds, left),
                   [&](time_t s, time_t us) { client.set_read_timeout(s, us); });
        SetTimeout(std::min(o.readTimeoutSeconds, left),
                   [&](time_t s, time_t us) { client.set_write_timeout(s, us); });
        // Redirects are followed here, where each can be checked and counted.
        client.set_follow_location(false);
        bool tooLarge = false;
        bool pastDeadline = false;
        body.clear();
        httplib::Result result = client.Get(
            path, [&](const httplib::Response&) { return true; },
            [&](const char* data, std::size_t length) {
                // A server that trickles a byte at a time never trips a
                // read timeout; the whole answer has its own.
                if (Clock::now() > deadline) {
                    pastDeadline = true;
                    return false;
                }
                if (body.size() + length > o.maxBytes) {
                    tooLarge = true;
                    return false;
                }
                body.append(data, length);
                return true;
            });
        if (pastDeadline) return late();
        if (tooLarge) {
            error = "the answer is larger than " + std::to_string(o.maxBytes) + " bytes";
            return false;
        }
        if (!result) {
            if (Clock::now() > deadline) return late();
            error = "no answer (" + httplib::to_string(result.error()) + ")";
            return false;
        }
        const int status = result->status;
        if (status == 301 || status == 302 || status == 303 || status == 307 || status == 308) {
            if (redirects == DesktopRemoteConfig::kMaxRedirects) {
                error = "more than " + std::to_string(DesktopRemoteConfig::kMaxRedirects) +
                        " redirects";
                return false;
            }
            std::string next;
            if (!DesktopRemoteConfig::FollowRedirect(url, result->get_header_value("Location"),
                                                     next, error))
                return false;
            url = std::move(next);
            continue;
        }
        if (status != 200) {
            error = "the server answered " + std::to_string(status) +
                    (status == 204 ? " (no content)" : "") + " where 200 and a document was wanted";
            return false;
        }
        finalUrl = url;
        return true;
    }
}
#endif

bool ReadFile(const std::filesystem::path& file, std::size_t maxBytes, std::string& text,
              std::string& error) {
    error = ReadRegularFile(file, text, maxBytes);
    return error.empty();
}

/// Replaces the cache in one step, so a reader never sees half a file; why
/// it could not, or empty.
std::string WriteCache(const std::filesystem::path& dir, const std::string& text) {
    if (dir.empty()) return {};
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (std::string why = ReplaceFileText(dir / DesktopRemoteConfig::kCacheFileName, text);
        !why.empty())
        return "cannot keep the cache: " + why;
    return {};
}

} // namespace

DesktopRemoteConfig::DesktopRemoteConfig(DesktopRemoteConfigOptions options, Post post)
    : m_options(std::move(options)), m_post(std::move(post)) {
    if (!IsUrl(m_options.source)) m_readAtStart = Fetch(m_options);
}

ServiceTask DesktopRemoteConfig::InitializeServices() {
    m_state = ServicesState::Initialized;
    return ServiceTask::Done();
}

ServiceTask DesktopRemoteConfig::SignInAnonymously() {
    m_signedIn = true;
    return ServiceTask::Done();
}

int DesktopRemoteConfig::AddFetchCompleted(FetchCompleted handler) {
    const int id = m_core->nextId++;
    m_core->handlers.emplace_back(id, std::move(handler));
    return id;
}

void DesktopRemoteConfig::RemoveFetchCompleted(int id) {
    std::erase_if(m_core->handlers, [id](const auto& h) { return h.first == id; });
}

bool DesktopRemoteConfig::ParseAppConfig(std::string_view text, AppConfig& out,
                                         std::string& error) {
    // Every walk of the parsed tree (dump() below, the readers of the
    // document) recurses once per level.
    if (std::string deep = CheckJsonNesting(text); !deep.empty()) {
        error = "the configuration is " + deep;
        return false;
    }
    const nlohmann::json parsed = nlohmann::json::parse(text, nullptr, false);
    if (parsed.is_discarded()) {
        error = "the configuration is not valid JSON";
        return false;
    }
    if (!parsed.is_object()) {
        error = "the configuration is not a JSON object";
        return false;
    }
    // The document itself is read by whoever uses it, against its own
    // schema; but a document that is not even a JSON object is garbage as
    // much as an answer that is not, and must not replace (or be cached
    // over) the last good one.
    const std::string where = std::string("the configuration's \"") + kDocumentKey + "\"";
    const auto document = parsed.find(kDocumentKey);
    if (document != parsed.end() && document->is_string()) {
        const auto& inner = document->get_ref<const std::string&>();
        if (std::string deep = CheckJsonNesting(inner); !deep.empty()) {
            error = where + " is " + deep;
            return false;
        }
        if (!nlohmann::json::parse(inner, nullptr, false).is_object()) {
            error = where + " is not a JSON object";
            return false;
        }
    } else if (document != parsed.end() && !document->is_object()) {
        error = where + " is neither a JSON object nor the text of one";
        return false;
    }
    AppConfig config;
    for (auto it = parsed.begin(); it != parsed.end(); ++it)
        config.Set(it.key(), it->is_string() ? it->get<std::string>() : it->dump());
    // Without the key the object is the document itself, as the studio's
    // tools read it; its keys stay readable as the configuration's too.
    if (document == parsed.end()) config.Set(kDocumentKey, parsed.dump());
    out = std::move(config);
    return true;
}

bool DesktopRemoteConfig::ReadAppConfigFile(const std::filesystem::path& file, std::size_t maxBytes,
                                            AppConfig& out, std::string& error) {
    std::string text;
    return ReadFile(file, maxBytes, text, error) && ParseAppConfig(text, out, error);
}

bool DesktopRemoteConfig::FollowRedirect(const std::string& from, const std::string& location,
                                         std::string& next, std::string& error) {
    if (location.empty()) {
        error = "a redirect without a Location";
        return false;
    }
    const std::string scheme = from.substr(0, from.find("://"));
    if (IsUrl(location))
        next = location;
    else if (location.starts_with("//"))
        next = scheme + ":" + location;
    else if (location.starts_with("/"))
        next = Origin(from) + location;
    else if (location.find("://") != std::string::npos || location.find(':') < location.find('/')) {
        error = "a redirect to " + location + ", which is neither http nor https";
        return false;
    } else {
        // Relative to the directory of the address it came from.
        const std::string origin = Origin(from);
        const std::string path = from.size() > origin.size() ? from.substr(origin.size()) : "/";
        next = origin + path.substr(0, path.rfind('/') + 1) + location;
    }
    if (scheme == "https" && next.starts_with("http://")) {
        error = "a redirect from https to plain http (" + next + ") is not followed";
        return false;
    }
    return true;
}

bool DesktopRemoteConfig::IsUrl(std::string_view s) {
    return s.starts_with("http://") || s.starts_with("https://");
}

DesktopRemoteConfig::Outcome DesktopRemoteConfig::Fetch(const DesktopRemoteConfigOptions& o) {
    Outcome out;
    if (o.source.empty()) {
        out.config.Set(kDocumentKey, o.builtInDocument);
        out.response = {ConfigResponse::Origin::Default, "built-in"};
        return out;
    }
    std::string text, why, finalUrl;
    const bool got = IsUrl(o.source) ? Download(o, text, finalUrl, why)
                                     : ReadFile(o.source, o.maxBytes, text, why);
    if (got && ParseAppConfig(text, out.config, why)) {
        out.warning = WriteCache(o.cacheDirectory, text);
        // Where the document came from is said when redirects took it
        // elsewhere.
        std::string source = o.sourceName.empty() || IsUrl(o.source) ? o.source : o.sourceName;
        if (!finalUrl.empty() && finalUrl != o.source)
            source = finalUrl + " (redirected from " + o.source + ")";
        out.response = {ConfigResponse::Origin::Remote, std::move(source)};
        return out;
    }
    out.warning = o.source + ": " + why;
    std::string cached, cacheWhy;
    const auto cacheFile = o.cacheDirectory / kCacheFileName;
    if (!o.cacheDirectory.empty() && std::filesystem::exists(cacheFile) &&
        ReadFile(cacheFile, o.maxBytes, cached, cacheWhy) &&
        ParseAppConfig(cached, out.config, cacheWhy)) {
        out.response = {ConfigResponse::Origin::Cached, cacheFile.string()};
        return out;
    }
    out.error = o.source + ": " + why +
                (cacheWhy.empty() ? ", and no cached configuration"
                                  : ", and the cached configuration is unusable: " + cacheWhy);
    return out;
}

ServiceTask DesktopRemoteConfig::FetchConfigs(const UserAttributes&, const AppAttributes&) {
    ServiceTask task;
    std::weak_ptr<Core> core = m_core;
    auto finish = [this, core, task](Outcome outcome) {
        // On the main thread; the service may have gone meanwhile.
        if (!outcome.warning.empty()) Log::Warning("remote-config", outcome.warning);
        std::shared_ptr<Core> alive = core.lock();
        if (!alive) {
            ServiceTask(task).Complete("the remote configuration service has closed");
            return;
        }
        Finish(task, std::move(outcome));
    };
    if (m_readAtStart) {
        // Through the poster all the same, as a fetch's answer comes.
        m_post([finish, outcome = *m_readAtStart]() mutable { finish(std::move(outcome)); });
        return task;
    }
    // Where a stepped run's clock waits for the worker's answer.
    struct Handoff {
        std::mutex mutex;
        std::condition_variable done;
        std::optional<Outcome> outcome;
        bool abandoned = false;
    };
    auto handoff = m_options.fetchWaitSeconds > 0 ? std::make_shared<Handoff>() : nullptr;
    // Detached: a source that never answers must not hold the game's exit.
    // The worker touches only what it owns and the poster's queue (which
    // outlives the process's statics), never the log, so a fetch that ends
    // while the process exits has nothing torn down under it.
    std::thread([options = m_options, post = m_post, finish, handoff]() mutable {
        Outcome outcome = Fetch(options);
        if (handoff) {
            std::lock_guard lock(handoff->mutex);
            if (!handoff->abandoned) {
                handoff->outcome = std::move(outcome);
                handoff->done.notify_all();
                return;
            }
        }
        post([finish, outcome = std::move(outcome)]() mutable { finish(std::move(outcome)); });
    }).detach();
    if (handoff) {
        const auto bound = std::chrono::duration<float>(
            std::min(m_options.fetchWaitSeconds,
                     m_options.connectTimeoutSeconds + m_options.readTimeoutSeconds));
        std::unique_lock lock(handoff->mutex);
        if (handoff->done.wait_for(lock, bound, [&] { return handoff->outcome.has_value(); }))
            m_post([finish, outcome = std::move(*handoff->outcome)]() mutable {
                finish(std::move(outcome));
            });
        else
            handoff->abandoned = true; // it posts its answer itself, whenever it comes
    }
    return task;
}

void DesktopRemoteConfig::Finish(ServiceTask task, Outcome outcome) {
    if (!outcome.error.empty()) {
        task.Complete(outcome.error);
        return;
    }
    const std::string& source = outcome.response.source;
    switch (outcome.response.origin) {
    case ConfigResponse::Origin::Remote:
        Log::Info("remote-config", "configuration fetched from " + source);
        break;
    case ConfigResponse::Origin::Cached:
        Log::Info("remote-config", "configuration cached from an earlier fetch (" + source + ")");
        break;
    case ConfigResponse::Origin::Default:
        Log::Info("remote-config", "configuration built into the app");
        break;
    }
    m_core->config = std::move(outcome.config);
    // Handlers may add or remove handlers: call a copy.
    const auto handlers = m_core->handlers;
    for (const auto& [id, handler] : handlers)
        if (handler) handler(outcome.response);
    task.Complete();
}

} // namespace ka
