#pragma once
// Menu trees: the items of a menu bar and of its submenus.
//
// An item is a command item (name, command), a submenu (name, items) or a
// separator line (empty name). Names are control strings: "~A~nalyses"
// shows "Analyses" with the hot letter A. Builders:
//   TMenu menu{
//       SubMenu("~A~nalyses", {MenuItem("~P~rotein analysis", 203),
//                              MenuLine(),
//                              MenuItem("Protein info", 215)}),
//       MenuItem("~Q~uit", cmQuit)};

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "tv/screen/event.h"
#include "tv/views/commands.h"

namespace tv {

struct TMenuItem {
    std::string name;  // empty: a separator line
    std::uint16_t command = 0;
    std::uint16_t keyCode = kbNoKey;  // a key that runs the item anywhere
    std::uint16_t helpCtx = hcNoContext;
    std::string param;  // text shown at the right (for example "F3")
    bool isSubMenu = false;
    bool disabled = false;
    std::vector<TMenuItem> items;  // the submenu's items

    bool IsSeparator() const { return name.empty(); }
};

struct TMenu {
    TMenu() = default;
    TMenu(std::initializer_list<TMenuItem> list) : items(list) {}
    explicit TMenu(std::vector<TMenuItem> list) : items(std::move(list)) {}
    std::vector<TMenuItem> items;
    int defaultIndex = 0;  // the item highlighted when the menu opens
};

TMenuItem MenuItem(std::string name, std::uint16_t command, std::uint16_t keyCode = kbNoKey,
                   std::uint16_t helpCtx = hcNoContext, std::string param = {});
TMenuItem SubMenu(std::string name, std::vector<TMenuItem> items, std::uint16_t keyCode = kbNoKey,
                  std::uint16_t helpCtx = hcNoContext);
TMenuItem MenuLine();

}  // namespace tv
