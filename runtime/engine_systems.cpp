/*
 * Makes the engine's fixed systems and takes all systems down again. Each one is owned by the
 * core's `systems` list, and the core's typed pointers only refer into that list. So the order of
 * the add calls sets the order of every per-frame pass, and teardown has to clear a typed pointer
 * before its system goes.
 */
#include "runtime/animation/animator_system.h"
#include "runtime/audio/audio_system.h"
#include "runtime/engine_core.h"
#include "runtime/engine_setup.h"
#include "runtime/input/input_system.h"
#include "runtime/physics/physics_world.h"
#include "runtime/render/render_system.h"
#include "runtime/tween/tween_system.h"
#include "runtime/ui/ui_system.h"

namespace ka {

// Defined here, where RenderSystem is a complete type, as the unique_ptr member needs for
// deletion.
EngineSetup::EngineSetup() = default;
EngineSetup::~EngineSetup() = default;
EngineSetup::EngineSetup(EngineSetup&&) noexcept = default;
EngineSetup& EngineSetup::operator=(EngineSetup&&) noexcept = default;

void AssembleSystems(EngineCore& core, EngineSetup& setup) {
    auto add = [&core]<class T>(std::unique_ptr<T> system) {
        T* raw = system.get();
        core.systems.push_back(std::move(system));
        return raw;
    };
    core.preparsedTemplates = std::move(setup.preparsedTemplates);
    core.input = add(std::make_unique<InputSystem>(setup.window));
    core.physics = add(std::make_unique<PhysicsWorld>());
    core.animator = add(std::make_unique<AnimatorSystem>());
    core.tweens = add(std::make_unique<TweenSystem>());
    core.ui = add(std::make_unique<UiSystem>());
    if (setup.render) core.render = add(std::move(setup.render));
    core.audio = add(std::make_unique<AudioSystem>());
    if (setup.audio != AudioOutput::None) core.audio->OpenOutput(setup.audio == AudioOutput::Dummy);
}

void DismantleSystems(EngineCore& core) {
    auto& systems = core.systems;
    // Taken off one by one from the back, because the standard sets no order in which clearing a
    // vector destroys its elements.
    while (!systems.empty()) {
        const EngineSystem* last = systems.back().get();
        auto forget = [last](auto*& fixed) {
            // Compared as EngineSystem pointers, the type the list holds. A system that was added
            // later matches none of the seven and clears nothing.
            if (fixed && static_cast<const EngineSystem*>(fixed) == last) fixed = nullptr;
        };
        forget(core.input);
        forget(core.physics);
        forget(core.animator);
        forget(core.tweens);
        forget(core.ui);
        forget(core.render);
        forget(core.audio);
        systems.back().reset();
        systems.pop_back();
    }
}

} // namespace ka
