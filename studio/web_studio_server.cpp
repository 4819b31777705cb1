// The studio console is a desktop tool (a local HTTP server); in a page
// there are no sockets to serve on, and starting it says so.
#include "studio/studio_server.h"

namespace ka {

struct StudioServer::State {};

std::size_t StudioServer::MaxDocumentBytes() {
    return 0;
}

StudioServer::StudioServer(StudioOptions) : m_state(std::make_unique<State>()) {}
StudioServer::~StudioServer() = default;

std::string StudioServer::Start() {
    return "the studio console runs on a desktop, not in a page";
}

int StudioServer::Port() const {
    return 0;
}

void StudioServer::Stop() {}

} // namespace ka
