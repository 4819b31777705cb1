#pragma once
// Ours against a peer in one process, in alternating rounds: a machine that
// gets busier or quieter during the run moves both sides of a round alike,
// so the median of the per-round ratios says how we compare even when the
// absolute figures wander. Header only: every .cpp in bench/ is a program.

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace ka::bench {

struct InterleavedResult {
    double oursNs = 0; ///< median time of one call of ours
    double peerNs = 0; ///< median time of one call of the peer
    double ratio = 0;  ///< median of the rounds' ours / peer
};

namespace detail {

template <class F> double NsPerCall(F& f, std::uint64_t calls) {
    const auto t0 = std::chrono::steady_clock::now();
    for (std::uint64_t i = 0; i < calls; ++i)
        f();
    return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0).count() /
           static_cast<double>(calls);
}

/// Enough calls of `f` to fill `roundNs`, at least one.
template <class F> std::uint64_t CallsFor(F& f, double roundNs) {
    std::uint64_t calls = 1;
    for (;;) {
        const double ns = NsPerCall(f, calls) * static_cast<double>(calls);
        if (ns >= roundNs / 4 || calls >= (std::uint64_t{1} << 40))
            return std::max<std::uint64_t>(1,
                                           static_cast<std::uint64_t>(static_cast<double>(calls) *
                                                                      roundNs / std::max(ns, 1.0)));
        calls *= 4;
    }
}

inline double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n == 0 ? 0 : n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

} // namespace detail

/// Runs `ours` and `peer` (each one call of the work measured) in `rounds`
/// alternating rounds of about `roundMs` each, the side going first taking
/// turns, then prints `<name> ns_per_call ours .. peer ..` and
/// `ratio <name> <median ours / peer>`.
template <class Ours, class Peer>
InterleavedResult Interleave(const char* name, Ours&& ours, Peer&& peer, int rounds = 15,
                             double roundMs = 30) {
    const double roundNs = roundMs * 1e6;
    // Warm both (caches, lazily built state) before counting.
    const std::uint64_t oursCalls = detail::CallsFor(ours, roundNs);
    const std::uint64_t peerCalls = detail::CallsFor(peer, roundNs);
    std::vector<double> o, p, r;
    for (int i = 0; i < rounds; ++i) {
        double a = 0, b = 0;
        if (i % 2 == 0) {
            a = detail::NsPerCall(ours, oursCalls);
            b = detail::NsPerCall(peer, peerCalls);
        } else {
            b = detail::NsPerCall(peer, peerCalls);
            a = detail::NsPerCall(ours, oursCalls);
        }
        o.push_back(a);
        p.push_back(b);
        r.push_back(a / b);
    }
    InterleavedResult out{detail::Median(o), detail::Median(p), detail::Median(r)};
    std::printf("%s ns_per_call ours %.1f peer %.1f (medians of %d interleaved rounds)\n", name,
                out.oursNs, out.peerNs, rounds);
    std::printf("ratio %s %.2f\n", name, out.ratio);
    std::fflush(stdout);
    return out;
}

} // namespace ka::bench
