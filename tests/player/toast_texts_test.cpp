// The game's own toasts are in the game's language, and its font draws them.

#include "player/toast_texts.h"
#include "runtime/ui/ui_font.h"

#include <gtest/gtest.h>

#include <string>

namespace ka {
namespace {

TEST(ToastTexts, AreChineseAndEveryCharacterHasAGlyph) {
    std::string error;
    const std::unique_ptr<UiFont> font = UiFont::Load(&error);
    ASSERT_TRUE(font) << error;
    for (const char* text : {toast_texts::kRewardNotEarned, toast_texts::kProgressNotSaved,
                             toast_texts::kProgressSavedAgain}) {
        SCOPED_TRACE(text);
        for (const char32_t c : DecodeUtf8(text)) {
            EXPECT_TRUE(font->HasGlyph(c)) << "U+" << std::hex << static_cast<unsigned>(c);
            EXPECT_FALSE((c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z'))
                << "a Latin letter in a Chinese game's toast";
        }
    }
}

} // namespace
} // namespace ka
