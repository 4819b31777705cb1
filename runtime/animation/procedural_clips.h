#pragma once
// The procedural clips animators play: each poses named bones as offsets
// from their rest pose at a clip time.

#include "platform/math.h"

#include <span>
#include <string_view>

namespace ka {

/// Receives one bone's offset from rest: a local position offset and local
/// Euler degrees applied after the rest rotation.
class PoseSink {
public:
    virtual ~PoseSink() = default;
    virtual void Bone(std::string_view bone, const Vector3& offset, const Vector3& euler) = 0;
};

struct ProceduralClip {
    std::string_view name;
    float length;                            ///< seconds
    std::span<const std::string_view> bones; ///< the bones it moves
    void (*pose)(float time, PoseSink& sink);
};

/// nullptr for an unknown name.
const ProceduralClip* FindProceduralClip(std::string_view name);

} // namespace ka
