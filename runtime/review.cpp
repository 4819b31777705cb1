/*
 * Keeps one shared_ptr to the installed service; Current lends a raw pointer to it, null until
 * Install has run.
 */
#include "platform/review.h"

namespace ka {
namespace {

std::shared_ptr<ReviewService>& Service() {
    static std::shared_ptr<ReviewService> service;
    return service;
}

} // namespace

void ReviewService::Install(std::shared_ptr<ReviewService> service) {
    Service() = std::move(service);
}

ReviewService* ReviewService::Current() {
    return Service().get();
}

} // namespace ka
