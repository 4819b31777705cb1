/*
 * Builds the coin pill out of a backing shape, a coin disc and a number, and puts the
 * CurrencyManager on the pill itself, so the manager shares the lifetime of the HUD it is drawn
 * on.
 */
#include "scenes/ui/coin_label.h"

#include "ads/orchestration/currency_manager.h"
#include "ads/orchestration/remote_values.h"
#include "platform/ui.h"
#include "scenes/ui/widgets.h"

namespace ka {

CurrencyManager& CoinLabel(Transform& screen) {
    // With centred pivots the pill's top is at -104, 10 units below the knock-out counter, which
    // ends at -94.
    UIImage& pill = Shape("Coins", screen, {0, 1}, {86, -136}, {140, 64},
                          SpriteShape::RoundedRectangle, Color(0.17f, 0.18f, 0.26f, 0.55f));
    pill.cornerRadius = 32;
    pill.raycastTarget = false;
    Shape("Coin", pill.GetTransform(), {0, 0.5f}, {34, 0}, {40, 40}, SpriteShape::Circle,
          Color::Hex(0xffd23f))
        .raycastTarget = false;
    Text& balance =
        Label("CurrencyText", pill.GetTransform(), {0, 0.5f}, {100, 0}, {76, 56}, "0", 34);
    balance.alignment = TextAnchor::MiddleLeft;
    CurrencyManager& currency = pill.GetGameObject().AddComponent<CurrencyManager>();
    currency.CurrencyText = &balance;
    // The test hooks show their advert through the run's controllers.
    if (RemoteValues* remote = RemoteValues::Instance.Get()) {
        // Without a RemoteValues instance at build time, both references keep their defaults;
        // nothing here fills them in later.
        currency.MAXManager = remote->MAXManager;
        currency.AdmobManager = remote->AdmobManager;
    }
    return currency;
}

} // namespace ka
