#include "scenes/game_content.h"

#include "ads/orchestration/remote_values.h"
#include "gameplay/punch_manager.h"
#include "level/sound_manager.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/prefab.h"
#include "progress/data_manager.h"
#include "progress/fetch_user_levels.h"
#include "runtime/assets_directory.h"
#include "scenes/ad_layer.h"
#include "scenes/analytics_wiring.h"
#include "scenes/consent_wiring.h"
#include "scenes/ui/ad_panels.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

namespace ka {
namespace {

std::vector<LazyTemplate>& Levels() {
    static std::vector<LazyTemplate> levels;
    return levels;
}

/// The templates the game's own code instantiates by name; a level taking
/// one of these names would stand in for the player or the sounds.
constexpr std::string_view kOwnTemplates[] = {"Player", "SoundManager", "SplashEnemy", "ShowEnemy",
                                              "ToastMessagePrefab"};

/// The level files of one engine, built in name order as far as the
/// furthest one asked for.
struct LevelFiles {
    std::vector<std::filesystem::path> files;
    std::vector<Ref<GameObject>> roots;

    Ref<GameObject> BuildThrough(std::size_t number) {
        // One slot per file, empty when it failed: template numbers stay
        // those of the files, so a damaged file does not shift the others.
        while (roots.size() <= number && roots.size() < files.size()) {
            const PrefabResult level = Prefabs::LoadFile(files[roots.size()], OwnTemplateNames());
            roots.emplace_back(level.root);
            if (!level) Log::Error("assets", Log::Excerpt(level.error, 512));
        }
        return number < roots.size() ? roots[number] : Ref<GameObject>();
    }
};

} // namespace

/// The player and the sounds as the scenes use them: a file of the prefab
/// folder that took one of these names first would otherwise be copied in
/// their place and found lacking.
bool PlayerTemplatesFit() {
    const GameObject* player = Prefabs::Get("Player");
    const GameObject* sounds = Prefabs::Get("SoundManager");
    if (!player || !sounds) return false;
    if (!player->GetComponent<PunchManager>()) {
        Log::Error("assets", "the template \"Player\" has no PunchManager; nothing can be played");
        return false;
    }
    if (!sounds->GetComponent<SoundManager>()) {
        Log::Error("assets",
                   "the template \"SoundManager\" has no SoundManager; nothing can be played");
        return false;
    }
    return true;
}

std::span<const std::string_view> OwnTemplateNames() {
    return kOwnTemplates;
}

bool LoadGameTemplates() {
    // Templates live with the engine that loaded them: a new engine reads
    // them again.
    if (!Prefabs::Get("Player") || !Prefabs::Get("SoundManager")) {
        for (const std::string& error : Prefabs::LoadDirectory(AssetsDirectory() / "prefabs"))
            Log::Error("assets", Log::Excerpt(error, 512));
        std::vector<std::filesystem::path> files;
        std::error_code ec;
        for (const auto& entry :
             std::filesystem::directory_iterator(AssetsDirectory() / "levels", ec))
            if (entry.path().extension() == ".json") files.push_back(entry.path());
        std::sort(files.begin(), files.end());
        // A run plays one level at a time: each is built when first asked
        // for, not all of them before the first can start.
        auto shelf = std::make_shared<LevelFiles>();
        shelf->files = std::move(files);
        Levels().clear();
        for (std::size_t i = 0; i < shelf->files.size(); ++i)
            Levels().emplace_back(
                LazyTemplate::Build([shelf, i] { return shelf->BuildThrough(i); }));
    }
    return PlayerTemplatesFit();
}

const std::vector<LazyTemplate>& LevelTemplates() {
    return Levels();
}

void EnsureRunWideObjects() {
    if (!DataManager::Instance) {
        GameObject& data = GameObject::Create("DataManager");
        data.AddComponent<FetchUserLevels>();
        data.AddComponent<DataManager>()._FetchUserLevels = data.GetComponent<FetchUserLevels>();
    }
    // The consent flow first: the ad layer and analytics wait for it.
    EnsureConsentObjects();
    EnsureAdLayer();
    EnsureAnalyticsObjects();
    EnsureAdPanels();
}

} // namespace ka
