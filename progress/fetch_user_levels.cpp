#include "progress/fetch_user_levels.h"

#include "platform/json.h"
#include "platform/prefs.h"

namespace ka {

void FetchUserLevels::SaveArray() {
    IntArrayWrapper wrapper(myArray);
    const std::string text = ToJson(wrapper);
    PlayerPrefs::SetString("ArrayShuffled", text);
    PlayerPrefs::Save();
    Log::Info("levels", "Array saved: " + Log::Excerpt(text));
}

bool FetchUserLevels::LoadArray() {
    if (!PlayerPrefs::HasKey("ArrayShuffled")) {
        Log::Warning("levels", "No array found to load.");
        return false;
    }
    const std::string text = PlayerPrefs::GetString("ArrayShuffled", "");
    IntArrayWrapper wrapper;
    // A damaged order is reported and the held one kept, rather than
    // stopping the level load; the caller decides what replaces it.
    if (JsonResult read = FromJsonOverwrite(text, wrapper); !read) {
        Log::Warning("levels", "Stored level order unreadable (" + Log::Excerpt(read.error, 160) +
                                   "): " + Log::Excerpt(text));
        return false;
    }
    myArray = wrapper.array;
    Log::Info("levels", "Array loaded: " + Log::Excerpt(text));
    return true;
}

KA_REGISTER_COMPONENT(FetchUserLevels)

} // namespace ka
