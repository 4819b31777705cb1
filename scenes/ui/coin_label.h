#pragma once
// The coin balance on the level's HUD, under the knock-out counter, bound
// to that level's CurrencyManager.

namespace ka {

class CurrencyManager;
class Transform;

CurrencyManager& CoinLabel(Transform& screen);

} // namespace ka
