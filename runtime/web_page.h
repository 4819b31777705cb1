#pragma once
// The game in a browser page: the page's animation frames drive the engine,
// and the player's data directory lives in the browser's persistent storage.

#include <filesystem>
#include <functional>

namespace ka {

class Engine;
class RenderSystem;

/// Hands the frame loop to the page and returns at once; the frames run
/// after the caller has returned, so everything they use must outlive it.
/// `stepped`: each frame advances the game by fixed 1/60 s steps (a bot run,
/// as headless), several per animation frame when the page keeps up, the
/// last one drawn; otherwise by the real time passed. When the game quits,
/// `finish` runs (the run's last lines) and its code ends the program.
void RunInPage(Engine& engine, RenderSystem* render, bool stepped, std::function<int()> finish);

/// Copies what changed in `dataDir` to the browser's persistent storage,
/// the SQLite write-ahead logs checkpointed into their databases first.
/// Asynchronous; a copy asked for while one runs follows it. Main thread.
void PersistDataDirectory(const std::filesystem::path& dataDir);

/// Watches `dataDir` and persists it after each save (any file of it
/// changed since the last copy, checked at the end of each frame) and when
/// the page is hidden, which is also the app going to the background.
void KeepDataDirectoryPersisted(const std::filesystem::path& dataDir);

/// Offers the page a point (pixels, origin at the bottom left) to tap next:
/// a guided run's bot shows a person, or a browser test, where a player
/// would tap. The page takes the latest with ka_web_take_tap. Main thread.
void OfferTap(float x, float y);

} // namespace ka
