/*
 * Builds menu tree items by value, moving the given strings and child lists into a fresh TMenuItem
 * whose other fields keep their defaults.
 */
#include "tv/menus/menu.h"

namespace tv {

TMenuItem MenuItem(std::string name, std::uint16_t command, std::uint16_t keyCode,
                   std::uint16_t helpCtx, std::string param) {
    TMenuItem item;
    item.name = std::move(name);
    item.command = command;
    item.keyCode = keyCode;
    item.helpCtx = helpCtx;
    item.param = std::move(param);
    return item;
}

TMenuItem SubMenu(std::string name, std::vector<TMenuItem> items, std::uint16_t keyCode,
                  std::uint16_t helpCtx) {
    TMenuItem item;
    item.name = std::move(name);
    item.keyCode = keyCode;
    item.helpCtx = helpCtx;
    item.isSubMenu = true;
    item.items = std::move(items);
    return item;
}

TMenuItem MenuLine() {
    // A default item has an empty name, which is what makes IsSeparator true.
    return TMenuItem{};
}

}  // namespace tv
