#pragma once
// Static scenery for tests that aim and throw at things.

#include "platform/collider.h"
#include "platform/engine.h"
#include "platform/layers.h"

namespace ka::test {

/// A static box collider on `layer`, tagged `tag`.
inline Transform& Box(const char* name, Vector3 pos, Vector3 size, const char* layer,
                      const char* tag) {
    GameObject& go = GameObject::Create(name);
    go.GetTransform().SetPosition(pos);
    go.AddComponent<BoxCollider>().SetSize(size);
    go.SetLayer(Layers::NameToLayer(layer));
    go.SetTag(tag);
    return go.GetTransform();
}

} // namespace ka::test
