#pragma once
// What a run plugs into the engine's systems. The systems themselves are
// always the same, made when the engine is, in one fixed order:
//
//     input, physics, animator, tweens, UI, render, audio
//
// (render only when a renderer is given). The order is the order of each
// moment of the frame: the UI reads the touches input settled that frame,
// tweens move what the animators posed, sound follows the frame's picture.
// Systems a tool or a test adds with Engine::AddSystem come after these.

#include "platform/engine.h"

#include <memory>

namespace ka {

class ParallelJsonFiles;
class RenderSystem;
class Window;

/// Whether and where the mixer plays.
enum class AudioOutput {
    None,   ///< no device: voices are recorded and run out on the frame clock (tests)
    Dummy,  ///< SDL's dummy driver, whose callback runs in real time (headless play)
    Device, ///< the machine's sound output, the dummy driver when it has none
};

struct EngineSetup {
    // Out of line, so users need not see the renderer's definition.
    EngineSetup();
    ~EngineSetup();
    EngineSetup(EngineSetup&&) noexcept;
    EngineSetup& operator=(EngineSetup&&) noexcept;

    Engine::ClockMode clock = Engine::ClockMode::Stepped;
    /// The window whose events input reads; nullptr: scripted fingers only.
    Window* window = nullptr;
    /// Draws each frame; nullptr draws nothing (headless runs, most tests).
    std::unique_ptr<RenderSystem> render;
    AudioOutput audio = AudioOutput::None;
    /// Template files already being read and parsed (PreparseTemplateFiles),
    /// which the engine's template loads take instead of reading them again.
    std::shared_ptr<ParallelJsonFiles> preparsedTemplates;
};

class EngineCore;

/// Makes the fixed systems of `setup` into `core`, in the fixed order.
void AssembleSystems(EngineCore& core, EngineSetup& setup);
/// Ends every system, the last added first; a system ending still finds the
/// ones before it.
void DismantleSystems(EngineCore& core);

} // namespace ka
