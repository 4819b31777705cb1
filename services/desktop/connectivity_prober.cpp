/*
 * Finds out whether the network really works by asking a known address from a detached worker
 * thread. Start and Stop only change flags in the shared Control and wake the worker. Run loops
 * over CheckOnce, and Deliver hands each result to the listeners through the poster. Control is
 * guarded by its mutex, while the listeners and the last result have no lock and belong to the
 * thread the poster runs on. The generation number ties a result to the request it was made for,
 * so a check overtaken by a stop or an interrupting start is not reported.
 */
#include "services/desktop/connectivity_prober.h"

#ifdef __EMSCRIPTEN__
#include "services/web_fetch.h"
#else
#include <httplib.h>
#endif

#include <atomic>
#include <chrono>
#include <cmath>
#include <future>
#include <ifaddrs.h>
#include <net/if.h>
#include <netdb.h>
#include <sys/socket.h>
#include <thread>

namespace ka {
namespace {

// The negated comparison also catches NaN, for which every comparison is false. With a fallback of
// 30, -1 gives 30000 ms, while 0.5 gives 500 ms and zero stays zero.
std::chrono::milliseconds Millis(float seconds, float fallback) {
    if (!(seconds >= 0) || !std::isfinite(seconds)) seconds = fallback;
    return std::chrono::milliseconds(static_cast<int64_t>(seconds * 1000));
}

#ifndef __EMSCRIPTEN__
/// getaddrinfo cannot be given a timeout: it runs on a thread of its own,
/// which is left to finish alone when it takes too long.
bool Resolves(const std::string& host, std::chrono::milliseconds timeout) {
    // Shared with the thread, because a lookup that outlasts the timeout still sets the promise
    // after this function has returned. The future of a plain promise does not block when
    // destroyed, unlike one from std::async.
    auto done = std::make_shared<std::promise<bool>>();
    std::future<bool> answer = done->get_future();
    std::thread([host, done] {
        addrinfo hints{};
        hints.ai_socktype = SOCK_STREAM;
        addrinfo* found = nullptr;
        const int rc = getaddrinfo(host.c_str(), nullptr, &hints, &found);
        if (found) freeaddrinfo(found);
        done->set_value(rc == 0);
    }).detach();
    // A timeout and a failed lookup both read as false; get is reached only once the value is
    // there, so it cannot block.
    return answer.wait_for(timeout) == std::future_status::ready && answer.get();
}
#endif

} // namespace

ConnectivityProber::ConnectivityProber(ConnectivityProberOptions options, Post post) {
    if (!options.reachability) options.reachability = &InterfaceReachability;
    // Options, poster and main side are set before the thread starts and not written afterwards,
    // which is why the worker reads them without the lock.
    m_control->options = std::move(options);
    m_control->post = std::move(post);
    m_control->main = m_main;
    // The thread gets its own reference to Control and no pointer to the prober, so the prober can
    // be destroyed during a check.
    std::thread([control = m_control] { Run(control); }).detach();
}

ConnectivityProber::~ConnectivityProber() {
    {
        std::lock_guard lock(m_control->mutex);
        m_control->quit = true;
    }
    m_control->wake.notify_all();
}

void ConnectivityProber::StartConnectionCheck(bool stopOnSuccess, bool interruptActiveChecks) {
    Control& c = *m_control;
    {
        std::lock_guard lock(c.mutex);
        const bool wasRunning = c.running;
        c.running = true;
        c.stopOnSuccess = stopOnSuccess;
        // A new generation discards the check in progress and cuts the interval short. Without an
        // interrupt, a start while running only updates stopOnSuccess and the current check still
        // counts. After a Stop it always bumps: a check begun at generation 4 is stale once Stop
        // makes it 5 and Start 6.
        if (interruptActiveChecks || !wasRunning) ++c.generation;
    }
    c.wake.notify_all();
}

void ConnectivityProber::Stop() {
    Control& c = *m_control;
    {
        std::lock_guard lock(c.mutex);
        c.running = false;
        ++c.generation;
    }
    c.wake.notify_all();
}

int ConnectivityProber::AddStatusChanged(StatusChanged handler) {
    // Both handler lists draw from this one counter, and no lock is taken, so handlers must be
    // added and removed on the thread that runs Deliver.
    const int id = m_main->nextId++;
    m_main->statusChanged.emplace_back(id, std::move(handler));
    return id;
}

void ConnectivityProber::RemoveStatusChanged(int id) {
    std::erase_if(m_main->statusChanged, [id](const auto& h) { return h.first == id; });
}

int ConnectivityProber::AddCheckFinished(CheckFinished handler) {
    const int id = m_main->nextId++;
    m_main->checkFinished.emplace_back(id, std::move(handler));
    return id;
}

void ConnectivityProber::RemoveCheckFinished(int id) {
    std::erase_if(m_main->checkFinished, [id](const auto& h) { return h.first == id; });
}

void ConnectivityProber::Deliver(MainSide& main, Result result) {
    // The stored values change before any handler runs, so a handler that calls Status or
    // Reachability sees the new result. The first result counts as a change from PendingCheck
    // unless it equals it.
    const bool changed = result.status != main.status;
    main.status = result.status;
    main.reachability = result.reachability;
    // Handlers may subscribe or leave while they run: call copies.
    if (changed) {
        const auto handlers = main.statusChanged;
        for (const auto& [id, handler] : handlers)
            if (handler) handler(result.status);
    }
    // Copied only now, so a check handler added by a status handler above is already called for
    // this result.
    const auto after = main.checkFinished;
    for (const auto& [id, handler] : after)
        if (handler) handler();
}

void ConnectivityProber::Run(const std::shared_ptr<Control>& control) {
    Control& c = *control;
    std::unique_lock lock(c.mutex);
    for (;;) {
        c.wake.wait(lock, [&] { return c.quit || c.running; });
        if (c.quit) return;
        const uint64_t generation = c.generation;
        // The check can take seconds; holding the mutex through it would block
        // StartConnectionCheck, Stop and the destructor for as long.
        lock.unlock();
        const Result result = CheckOnce(c.options);
        lock.lock();
        if (c.quit) return;
        // Interrupted or stopped meanwhile: this result is dropped.
        if (generation != c.generation) continue;
        // The poster may run the function at once, and a handler that then calls Stop would
        // deadlock on a held mutex. Since anything may change meanwhile, quit and generation are
        // tested again below.
        lock.unlock();
        c.post([main = c.main, result] {
            // The weak pointer is empty once the prober is gone, and the result is dropped.
            // Otherwise the local reference keeps the listeners alive even if a handler destroys
            // the prober.
            if (auto side = main.lock()) Deliver(*side, result);
        });
        lock.lock();
        if (c.quit) return;
        if (generation != c.generation) continue;
        if (c.stopOnSuccess && result.status == ConnectivityStatus::Connected) {
            c.running = false;
            continue;
        }
        // The predicate need not look at running, because Stop also bumps the generation. The wait
        // then ends early and the loop goes back to sleep at its top.
        c.wake.wait_for(lock, Millis(c.options.intervalSeconds, 30),
                        [&] { return c.quit || generation != c.generation; });
    }
}

#ifdef __EMSCRIPTEN__
// In a page the browser knows whether it is online, and its fetch is the
// probe: no interfaces to list, no name to resolve apart.
ConnectivityProber::Result ConnectivityProber::CheckOnce(const ConnectivityProberOptions& o) {
    Result r;
    r.reachability = o.reachability ? o.reachability() : InterfaceReachability();
    if (r.reachability == NetworkReachability::NotReachable) {
        r.status = ConnectivityStatus::NoDnsConnection;
        return r;
    }
    // A page may read answers only from its own server (another host's
    // probe, say a 204 page, is blocked as cross-origin or mixed content):
    // the page's own address, which answers 200 while the network works,
    // stands in for a probe elsewhere. A fresh query keeps caches out of it.
    const std::string page = WebPageAddress();
    const std::string origin = page.substr(0, page.find('/', page.find("://") + 3));
    // The slash after the origin matters: without it, a longer host name beginning with the same
    // text would pass as the page's own.
    const bool own = !origin.empty() && o.probeUrl.starts_with(origin + "/");
    // Atomic because the counter is shared by all probers, and each has a worker of its own.
    static std::atomic<uint64_t> probes{0};
    const std::string url =
        (own ? o.probeUrl : page) + (own ? "" : "?probe=" + std::to_string(++probes));
    const WebFetchAnswer answer =
        WebFetchGet(url, o.timeoutSeconds > 0 ? o.timeoutSeconds : 2, 1 << 20);
    if (!answer.answered) {
        r.status = ConnectivityStatus::NoDnsConnection;
        return r;
    }
    const bool expected = own ? answer.status == o.expectedStatus &&
                                    (o.expectedBody.empty() || answer.body == o.expectedBody)
                              : answer.status == 200;
    r.status = expected ? ConnectivityStatus::Connected : ConnectivityStatus::WalledGarden;
    return r;
}

NetworkReachability ConnectivityProber::InterfaceReachability() {
    return WebBrowserOnline() ? NetworkReachability::ReachableViaLocalAreaNetwork
                              : NetworkReachability::NotReachable;
}
#else
ConnectivityProber::Result ConnectivityProber::CheckOnce(const ConnectivityProberOptions& o) {
    Result r;
    r.reachability = o.reachability ? o.reachability() : InterfaceReachability();
    const auto timeout = Millis(o.timeoutSeconds, 2);
    // An empty or malformed address has no "://" and ends here, with the reachability already
    // filled in. Unlike the page's version, a machine without interfaces is still probed.
    const std::size_t hostStart = o.probeUrl.find("://");
    if (hostStart == std::string::npos) {
        r.status = ConnectivityStatus::NoDnsConnection;
        return r;
    }
    const std::size_t pathStart = o.probeUrl.find('/', hostStart + 3);
    // With port 8080 and path /ping, base keeps scheme, name and port, path is "/ping", and host
    // loses ":8080", since the lookup wants a bare name. Without a slash, base is the whole
    // address and path is "/".
    const std::string base = o.probeUrl.substr(0, pathStart);
    const std::string path = pathStart == std::string::npos ? "/" : o.probeUrl.substr(pathStart);
    std::string host = base.substr(hostStart + 3);
    if (const std::size_t colon = host.rfind(':'); colon != std::string::npos) host.resize(colon);
    if (!Resolves(host, timeout)) {
        r.status = ConnectivityStatus::NoDnsConnection;
        return r;
    }
    httplib::Client client(base);
    const auto us = std::chrono::duration_cast<std::chrono::microseconds>(timeout).count();
    // The client takes whole seconds and the remaining microseconds: 2.5 s becomes 2 and 500000.
    const time_t sec = static_cast<time_t>(us / 1000000), usec = static_cast<time_t>(us % 1000000);
    client.set_connection_timeout(sec, usec);
    client.set_read_timeout(sec, usec);
    client.set_write_timeout(sec, usec);
    // A captive portal redirects; that is an answer other than the probe's.
    client.set_follow_location(false);
    const httplib::Result answer = client.Get(path);
    if (!answer) {
        r.status = ConnectivityStatus::NoDnsConnection;
        return r;
    }
    const bool expected = answer->status == o.expectedStatus &&
                          (o.expectedBody.empty() || answer->body == o.expectedBody);
    // Any answer but the known one means something else replied: a portal's 302 where 204 is
    // expected reads as a walled garden.
    r.status = expected ? ConnectivityStatus::Connected : ConnectivityStatus::WalledGarden;
    return r;
}

NetworkReachability ConnectivityProber::InterfaceReachability() {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return NetworkReachability::NotReachable;
    bool any = false;
    for (const ifaddrs* i = list; i && !any; i = i->ifa_next) {
        // getifaddrs may list an interface without an address, and lists one entry per address, so
        // the family test keeps only IPv4 and IPv6.
        if (!i->ifa_addr) continue;
        const int family = i->ifa_addr->sa_family;
        const bool up = (i->ifa_flags & IFF_UP) && (i->ifa_flags & IFF_RUNNING);
        any = up && !(i->ifa_flags & IFF_LOOPBACK) && (family == AF_INET || family == AF_INET6);
    }
    freeifaddrs(list);
    return any ? NetworkReachability::ReachableViaLocalAreaNetwork
               : NetworkReachability::NotReachable;
}

#endif

} // namespace ka
