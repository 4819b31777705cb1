#pragma once
// Storage for Bullet's collision objects and shapes in large chunks. The
// solver and the broadphase walk every body each step; bodies scattered
// across the heap between scene objects and components cost as much as a
// quarter of the step for a few thousand bodies, packed ones do not.

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cstddef>
#include <memory>
#include <new>
#include <utility>
#include <vector>

namespace ka::physics {

template <class Base, std::size_t SlotSize> class Pool;

/// Returns an object to the pool it came from; without a pool, deletes it.
template <class Base, std::size_t SlotSize> struct PooledDelete {
    Pool<Base, SlotSize>* pool = nullptr;
    void operator()(Base* o) const {
        if (pool)
            pool->Release(o);
        else
            delete o;
    }
};

/// Fixed-size slots of polymorphic `Base` objects, in chunks of 256.
template <class Base, std::size_t SlotSize> class Pool {
public:
    using Ptr = std::unique_ptr<Base, PooledDelete<Base, SlotSize>>;

    Pool() = default;
    Pool(const Pool&) = delete;
    Pool& operator=(const Pool&) = delete;

    template <class T, class... A> Ptr Create(A&&... args) {
        if constexpr (sizeof(T) <= SlotSize && alignof(T) <= 16) {
            void* slot = Take();
            return Ptr(new (slot) T(std::forward<A>(args)...), {this});
        } else {
            return Ptr(new T(std::forward<A>(args)...), {nullptr});
        }
    }
    void Release(Base* o) {
        o->~Base();
        m_free.push_back(o);
    }

private:
    static constexpr std::size_t kChunk = 256;
    struct alignas(16) Slot {
        unsigned char bytes[SlotSize];
    };
    void* Take() {
        if (!m_free.empty()) {
            void* s = m_free.back();
            m_free.pop_back();
            return s;
        }
        if (m_chunks.empty() || m_used == kChunk) {
            m_chunks.push_back(std::make_unique<Slot[]>(kChunk));
            m_used = 0;
        }
        return &m_chunks.back()[m_used++];
    }
    std::vector<std::unique_ptr<Slot[]>> m_chunks;
    std::size_t m_used = 0;
    std::vector<void*> m_free;
};

using ObjectPool = Pool<btCollisionObject, sizeof(btRigidBody)>;
using PooledObject = ObjectPool::Ptr;
using ShapePool = Pool<btCollisionShape, std::max({sizeof(btBoxShape), sizeof(btSphereShape),
                                                   sizeof(btCapsuleShape), sizeof(btEmptyShape)})>;
using PooledShape = ShapePool::Ptr;

} // namespace ka::physics
