// The resource registry's internal side: the owned copies the registry
// keeps, for the menu and dialog code that builds from them.
#pragma once

#include <win/resources.h>

#include <memory>
#include <string>
#include <vector>

namespace platform {

// The menu template registered under `name`, or null.
const std::vector<win::MENUTEMPLATEITEM>* find_menu_template(win::HINSTANCE instance,
                                                            win::LPCSTR name);
// The accelerator table registered under `name`, or null.
const std::vector<win::ACCEL>* find_accelerator_template(win::HINSTANCE instance,
                                                        win::LPCSTR name);

// Builds a menu from a template (a menu bar when `bar`); null when the
// template is empty of items and `bar` is false.
win::HMENU build_menu(std::span<const win::MENUTEMPLATEITEM> items, bool bar);

}  // namespace platform
