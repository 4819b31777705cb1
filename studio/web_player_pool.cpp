// A page starts no processes: the many-player runs are a desktop tool, and
// the web build answers each request as a run that could not start.
#include "studio/player_pool.h"

#include <algorithm>
#include <thread>

namespace ka {

int PoolJobs(int jobs) {
    if (jobs > 0) return jobs;
    return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
}

std::vector<PlayerOutcome> PlayPlayers(const std::vector<PlayerRunRequest>& requests,
                                       const PlayerPoolOptions&) {
    std::vector<PlayerOutcome> outcomes(requests.size());
    for (std::size_t i = 0; i < requests.size(); ++i) {
        outcomes[i].profile = requests[i].profile;
        outcomes[i].error = "many-player runs need the desktop program; a page starts no processes";
    }
    return outcomes;
}

} // namespace ka
