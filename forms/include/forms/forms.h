// The whole form library and component pack in one include.
#pragma once

#include <forms/application.h>
#include <forms/classes.h>
#include <forms/clipboard.h>
#include <forms/controls.h>
#include <forms/ext_controls.h>
#include <forms/form.h>
#include <forms/graphics.h>
#include <forms/ini_file.h>
#include <forms/menus.h>
#include <forms/registry.h>
#include <forms/sets.h>
#include <forms/single_instance.h>
#include <forms/std_controls.h>
#include <forms/sysutils.h>
#include <forms/types.h>

// The component pack: lists, grids, sliders, the logo combo box, the tray
// icon, the clipboard viewer.
#include <forms/bmpcombo.h>
#include <forms/clipboardviewer.h>
#include <forms/combobox.h>
#include <forms/grids.h>
#include <forms/listbox.h>
#include <forms/memo.h>
#include <forms/rxslider.h>
#include <forms/trackbar.h>
#include <forms/trayicon.h>

// The models behind them, usable on their own.
#include <forms/grid_model.h>
#include <forms/grid_scrollbar.h>
#include <forms/slider_model.h>
#include <forms/trackbar_model.h>
