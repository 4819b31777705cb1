#include "level/ui_manager.h"

namespace ka {

KA_REGISTER_COMPONENT(UIManager)

} // namespace ka
